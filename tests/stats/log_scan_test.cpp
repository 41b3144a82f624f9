#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"
#include "files/boot_info_file.h"
#include "files/session_log.h"
#include "platform/platform.h"
#include "stats/scan_batch.h"
#include "stats/stats.h"
#include "support/fake_platform.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrova {

void PrintTo(const PeriodTotals& t, std::ostream* os) {
  *os << "{short " << t.short_count << " / " << t.short_total << " s, long " << t.long_count
      << " / " << t.long_total << " s, all " << t.all_count << " / " << t.all_total << " s, oldest "
      << t.oldest_age << " days}";
}

void PrintTo(const AwakeSums& s, std::ostream* os) {
  *os << "{" << s.sessions << " sessions, awake " << s.awake << " s, asleep " << s.asleep << " s}";
}

namespace {

DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return ToDateTime(CivilTime{year, month, day, hour, minute, second});
}

// The present time in most tests.
const CivilTime kNow{2026, 3, 10, 12, 0, 0};

// One record as the log writer writes it; the last-seen time is never used.
std::string Record(std::string_view start, std::string_view uptime = "01:00:00:00") {
  return std::string(start) + ",#2026-03-10 11:00:00#,\"" + std::string(uptime) + "\"\r\n";
}

// A clock that stands still, or moves at each reading.
class SteppingClock : public FakePlatform {
 public:
  CivilTime LocalNow() override {
    const CivilTime reading = now;
    if (step_seconds != 0) now = ToCivilTime(ToDateTime(now) + step_seconds / 86400.0);
    return reading;
  }

  int step_seconds = 0;  // how far the clock moves at each reading
};

class LogScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.now = kNow;
    platform_.executable_folder = folder_.folder();
    platform_.user_data_folder = folder_.folder() + "user/";
    SetPlatformForTesting(&platform_);
    SetReportDaysSource(nullptr);
    ReportDays = {7, 30};
  }

  void TearDown() override {
    SetPlatformForTesting(nullptr);
    ResetProcessStateForTesting();
  }

  void WriteLog(const std::string& text) { WriteBytes(folder_.path() / "Kestrova.log", text); }

  static PeriodTotals Scan() {
    PeriodTotals totals;
    subScanLog(totals);
    return totals;
  }

  PeriodTotals ScanLog(const std::string& text) {
    WriteLog(text);
    return Scan();
  }

  TempFolder folder_;
  SteppingClock platform_;
};

TEST_F(LogScanTest, MissingOrEmptyLogGivesZeros) {
  EXPECT_EQ(Scan(), PeriodTotals{});
  EXPECT_EQ(AverageUpTimeText(Scan()), "--");
  WriteLog("");
  EXPECT_EQ(Scan(), PeriodTotals{});
  EXPECT_EQ(AverageUpTimeText(Scan()), "--");
  WriteLog("\r\n  \r\n");
  EXPECT_EQ(Scan(), PeriodTotals{});
}

TEST_F(LogScanTest, OneSessionThreeDaysAgo) {
  EXPECT_EQ(ScanLog(Record("#2026-03-07 12:00:00#")), (PeriodTotals{.short_total = 86400,
                                                                    .long_total = 86400,
                                                                    .all_total = 86400,
                                                                    .short_count = 1,
                                                                    .long_count = 1,
                                                                    .all_count = 1,
                                                                    .oldest_age = 3}));
}

TEST_F(LogScanTest, ASessionCountsInEachPeriodItsAgeIsStrictlyBelow) {
  const struct {
    const char* start;
    bool in_short, in_long;
  } cases[] = {
      {"#2026-03-07 12:00:00#", true, true},    // 3 days
      {"#2026-03-03 12:00:01#", true, true},    // a second under 7 days
      {"#2026-03-03 12:00:00#", false, true},   // exactly 7 days
      {"#2026-02-28 12:00:00#", false, true},   // 10 days
      {"#2026-02-08 12:00:01#", false, true},   // a second under 30 days
      {"#2026-02-08 12:00:00#", false, false},  // exactly 30 days
      {"#2025-03-10 12:00:00#", false, false},  // a year
  };
  for (const auto& c : cases) {
    const PeriodTotals totals = ScanLog(Record(c.start, "00:00:01:00"));
    EXPECT_EQ(totals.short_count, c.in_short ? 1 : 0) << c.start;
    EXPECT_EQ(totals.short_total, c.in_short ? 60 : 0) << c.start;
    EXPECT_EQ(totals.long_count, c.in_long ? 1 : 0) << c.start;
    EXPECT_EQ(totals.long_total, c.in_long ? 60 : 0) << c.start;
    EXPECT_EQ(totals.all_count, 1) << c.start;
    EXPECT_EQ(totals.all_total, 60) << c.start;
  }
}

TEST_F(LogScanTest, OldestAgeIsRoundedHalfToEven) {
  const struct {
    const char* start;
    int16_t oldest;
  } cases[] = {
      {"#2026-02-28 02:24:00#", 10},  // 10.4 days
      {"#2026-02-27 21:36:00#", 11},  // 10.6 days
      {"#2026-02-28#", 10},           // 10.5 days, midnight written short
      {"#2026-02-27#", 12},           // 11.5 days
      {"#2026-03-10 11:00:00#", 0},   // an hour
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanLog(Record(c.start)).oldest_age, c.oldest) << c.start;
  }
  // The oldest of several, wherever it stands in the log.
  EXPECT_EQ(ScanLog(Record("#2026-03-07 12:00:00#") + Record("#2026-02-27 21:36:00#") +
                    Record("#2026-03-05 12:00:00#"))
                .oldest_age,
            11);
}

TEST_F(LogScanTest, AFutureStartCountsInEveryPeriodAboveItsAge) {
  // The clock was set back: this session started two days from now.
  const std::string log = Record("#2026-03-12 12:00:00#", "00:00:00:10");
  const struct {
    int16_t short_days, long_days;
    int16_t short_count, long_count;
  } cases[] = {
      {7, 30, 1, 1},
      {0, -1, 1, 1},
      {-2, -3, 0, 0},  // -2 is not below -2
      {-5, 0, 0, 1},
  };
  WriteLog(log);
  for (const auto& c : cases) {
    ReportDays = {c.short_days, c.long_days};
    const PeriodTotals totals = Scan();
    EXPECT_EQ(totals.short_count, c.short_count) << c.short_days;
    EXPECT_EQ(totals.long_count, c.long_count) << c.long_days;
    EXPECT_EQ(totals.all_total, 10);
    EXPECT_EQ(totals.oldest_age, 0);
  }
}

TEST_F(LogScanTest, APeriodOfZeroIsTakenFromItsBoxOnEveryScan) {
  std::string box = "0";
  SetReportDaysSource([&](int index) { return index == 0 ? box : std::string("30"); });
  ReportDays = {0, 0};
  WriteLog(Record("#2026-03-07 12:00:00#") + Record("#2026-03-12 12:00:00#"));

  // Only the session that starts in the future is younger than 0 days.
  for (const char* text : {"0", "none"}) {
    box = text;
    const PeriodTotals totals = Scan();
    EXPECT_EQ(totals.short_count, 1) << text;
    EXPECT_EQ(totals.long_count, 2) << text;
    EXPECT_EQ(ReportDays[0], 0) << text;
  }
  box = " 7";
  EXPECT_EQ(Scan().short_count, 2);
  EXPECT_EQ(ReportDays[0], 7);
}

TEST_F(LogScanTest, SessionsOfHundredDaysAndMoreAreScannedToTheEnd) {
  const PeriodTotals totals = ScanLog(Record("#2026-03-07 12:00:00#", "00:00:00:01") +
                                      Record("#2025-11-20 12:00:00#", "100:00:00:00") +
                                      Record("#2025-06-01 12:00:00#", "123:04:05:06") +
                                      Record("#2026-03-09 12:00:00#", "00:00:00:02"));
  EXPECT_EQ(totals.all_count, 4);
  EXPECT_EQ(totals.all_total, 1 + 8640000 + (123 * 86400 + 4 * 3600 + 5 * 60 + 6) + 2);
  EXPECT_EQ(totals.short_count, 2);
  EXPECT_EQ(totals.short_total, 3);
  EXPECT_EQ(totals.oldest_age, 282);
}

TEST_F(LogScanTest, ADamagedLineCostsOnlyItself) {
  const std::string before = Record("#2026-03-07 12:00:00#", "00:00:01:00");
  const std::string after = Record("#2026-03-08 12:00:00#", "00:00:02:00");
  const PeriodTotals both{.short_total = 180,
                          .long_total = 180,
                          .all_total = 180,
                          .short_count = 2,
                          .long_count = 2,
                          .all_count = 2,
                          .oldest_age = 3};
  const char* damaged[] = {
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"ab:00:00:00\"\r\n",  // not numeric
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"01:00:00\"\r\n",     // cut short
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"\"\r\n",             // empty uptime
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#\r\n",                  // no uptime
      "2026-03-09 12:00:00,#2026-03-10 11:00:00#,\"01:00:00:00\"\r\n",    // start not a date
      "#2026-13-09 12:00:00#,#2026-03-10 11:00:00#,\"01:00:00:00\"\r\n",  // no such month
      "#2026-03-09 12:00:00#,\"x\",\"01:00:00:00\"\r\n",                  // last seen not a date
      ":03:04\"\r\n",                                                     // stray tail of a rewrite
      "\"01:00:00:00\"\r\n",
      // A missing closing quote or mark: the next line is still a record.
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"01:00:00:00\r\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00,\"01:00:00:00\"\r\n",
      // Junk between records, a lone CR, bytes of no text.
      "junk\r\n",
      "\x01\x02\xff\xfe\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"99999:00:00:00\"\r\n",  // does not fit
      // A negative uptime, which the writer never writes.
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"-1:00:00:00\"\r\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"00:-1:00:00\"\r\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"-100:00:00:00\"\r\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"00:00:00:-1\"\r\n",
  };
  for (const char* line : damaged) {
    EXPECT_EQ(ScanLog(before + line + after), both) << line;
  }
  // A record cut short at the very end, as a crash while writing leaves it.
  EXPECT_EQ(ScanLog(before + after + "#2026-03-09 12:00:00#,#2026-03-1"), both);
}

TEST_F(LogScanTest, AByteOrderMarkIsNoPartOfTheFirstRecord) {
  const std::string log = Record("#2026-03-07 12:00:00#", "00:00:01:00") +
                          Record("#2026-03-08 12:00:00#", "00:00:02:00");
  EXPECT_EQ(ScanLog("\xEF\xBB\xBF" + log), ScanLog(log));
  EXPECT_EQ(ScanLog("\xEF\xBB\xBF" + log).all_count, 2);
}

TEST_F(LogScanTest, EveryRecordCountsPast16Bits) {
  // 40,001 boots six hours apart, the newest last: 28 of them in the last 7
  // days and 120 in the last 30, each of those up an hour, the rest a minute.
  const DateTime now = ToDateTime(kNow);
  constexpr int kRecords = 40001;
  std::string log;
  for (int i = 0; i < kRecords; ++i) {
    const int k = kRecords - i;  // the newest has k = 1, three hours old
    log +=
        Record(DateTimeLiteral(now - k * 0.25 + 0.125), k <= 120 ? "00:01:00:00" : "00:00:01:00");
  }
  const PeriodTotals expected{.short_total = 28 * 3600,
                              .long_total = 120 * 3600,
                              .all_total = 120 * 3600 + (kRecords - 120) * 60,
                              .short_count = 28,
                              .long_count = 120,
                              .all_count = kRecords,
                              .oldest_age = 10000};  // 10,000.125 days
  EXPECT_EQ(ScanLog(log), expected);
  EXPECT_EQ(AverageUpTimeText(Scan()), DurationText(expected.all_total / kRecords));
  PeriodTotals from_text;
  ScanLogText(
      log, 7, 30, [&] { return now; }, from_text);
  EXPECT_EQ(from_text, expected);
}

// A log handed over in parts of any size reads as the whole of it: lines cut
// anywhere, a CR LF or a byte-order mark split between parts, a last line
// without a line end.
TEST_F(LogScanTest, PartsOfAnySizeGiveTheFiguresOfTheWholeLog) {
  const DateTime now = ToDateTime(kNow);
  const auto scan = [&](std::string_view text, size_t part_bytes) {
    PeriodTotals totals;
    LogScan scan(
        7, 30, [&] { return now; }, totals);
    bool going = true;
    for (size_t at = 0; going && at < text.size(); at += part_bytes) {
      going = scan.Add(text.substr(at, part_bytes));
    }
    if (going) scan.Finish();
    return totals;
  };
  const std::string log = "\xEF\xBB\xBF" + Record("#2026-03-07 12:00:00#", "00:00:01:00") +
                          "junk\r\n\r\n  \n" + Record("#2026-02-27#", "00:00:02:00") +
                          "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"00:00:00:05\"\r" +
                          "#2026-03-01 12:00:00#,#2026-03-10 11:00:00#,\"00:00:00:07\"\n" +
                          "#2026-03-08 12:00:00#,#2026-03-10 11:00:00#,\"00:00:00:09\"";
  const PeriodTotals whole{.short_total = 74,
                           .long_total = 201,
                           .all_total = 201,
                           .short_count = 3,
                           .long_count = 5,
                           .all_count = 5,
                           .oldest_age = 12};
  EXPECT_EQ(scan(log, log.size()), whole);
  for (size_t part_bytes : {1, 2, 3, 4, 5, 58, 59, 60, 61, 64}) {
    EXPECT_EQ(scan(log, part_bytes), whole) << part_bytes << "-byte parts";
  }
  // The same through the file, read in its own parts.
  EXPECT_EQ(ScanLog(log), whole);
}

// A line in the writer's own layout is read at its fixed places; a blank
// before it sends it through the field reader instead. Both must agree, on
// lines that read and on lines that are a byte away from reading.
TEST(SessionRecordTest, TheWrittenLayoutReadsAsTheFieldReaderReadsIt) {
  const struct {
    const char* line;
    bool reads;
  } cases[] = {
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01:02:03:04\"", true},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"99:23:59:59\"", true},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01:02:03:04\"junk, \"x\"", true},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01x02:03:04\"", true},  // between fields
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01:0x:03:04\"", false},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01:02:03:04", false},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"01:02\"03:04\"", false},
      {"#2026-02-29 12:00:00#,#2026-03-10 11:00:00#,\"01:02:03:04\"", false},  // no such day
      {"#2026-03-07 12:00:00#,#2026-03-10 24:00:00#,\"01:02:03:04\"", false},  // last seen
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00 00#,\"01:02:03:04\"", false},
      {"#2026-03-07 12:00:00#,#2026-03-10#,\"01:02:03:04\"", true},  // midnight, shorter
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"100:02:03:04\"", true},
      {"#2026-03-07 12:00:00#;#2026-03-10 11:00:00#,\"01:02:03:04\"", false},
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,01:02:03:04 ", true},      // unquoted
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"-1:00:00:00\"", false},  // negative
      {"#2026-03-07 12:00:00#,#2026-03-10 11:00:00#,\"00:00:00:00\"", true},
  };
  for (const auto& c : cases) {
    for (const LastSeen mode : {LastSeen::kRead, LastSeen::kChecked}) {
      const auto fixed = ReadSessionRecord(c.line, mode);
      const auto by_fields = ReadSessionRecord(" " + std::string(c.line), mode);
      ASSERT_EQ(fixed.has_value(), c.reads) << c.line;
      ASSERT_EQ(by_fields.has_value(), c.reads) << c.line;
      if (!c.reads) continue;
      EXPECT_EQ(fixed->start, by_fields->start) << c.line;
      EXPECT_EQ(fixed->last_seen, by_fields->last_seen) << c.line;
      EXPECT_EQ(fixed->seconds, by_fields->seconds) << c.line;
      EXPECT_EQ(fixed->last_seen == 0, mode == LastSeen::kChecked) << c.line;
    }
  }
}

TEST_F(LogScanTest, ALineIsReadByItsFirstBytesOnly) {
  const std::string record = Record("#2026-03-07 12:00:00#", "00:00:01:00");
  const std::string tail(LogScan::kLongestLine, 'x');
  // What follows a record on its line is not read, however long, and a line
  // of junk longer than any record costs only itself.
  const std::string log =
      record.substr(0, record.size() - 2) + tail + "\r\n" + tail + tail + "\r\n" + record;
  EXPECT_EQ(ScanLog(log).all_count, 2);
  EXPECT_EQ(ScanLog(log).all_total, 120);
}

#ifdef __linux__
// The peak memory of a child process that scans the log, above what it held
// before: the kernel's high-water mark is reset to the present first.
TEST_F(LogScanTest, AHugeLogIsScannedInBoundedMemory) {
  // 2 GB of holes (one line of zero bytes), then one record.
  const std::string path = (folder_.path() / "Kestrova.log").string();
  const std::string record = "\r\n" + Record("#2026-03-07 12:00:00#");
  {
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const off_t holes = off_t{2} << 30;
    ASSERT_EQ(ftruncate(fd, holes), 0);
    ASSERT_EQ(pwrite(fd, record.data(), record.size(), holes), static_cast<ssize_t>(record.size()));
    close(fd);
  }
  const auto status_kb = [](const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1L;
  };
  int results[2];
  ASSERT_EQ(pipe(results), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const long before = status_kb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    const PeriodTotals totals = Scan();
    const long growth = status_kb("VmHWM:") - before;
    const long report[2] = {static_cast<long>(totals.all_count), growth};
    _exit(write(results[1], report, sizeof report) == sizeof report ? 0 : 1);
  }
  close(results[1]);
  long report[2] = {-1, -1};
  const ssize_t got = read(results[0], report, sizeof report);
  close(results[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));
  EXPECT_EQ(report[0], 1);
  EXPECT_LT(report[1], 8 * 1024) << "peak memory grew by " << report[1] << " kB";
}
#endif

TEST_F(LogScanTest, AStartTooOldForA16BitAgeCostsOnlyItsOwnRecord) {
  ReportDays = {7, 32767};
  const DateTime now = ToDateTime(kNow);
  // 32767.4 days is still a 16-bit oldest age.
  const std::string kept = Record(DateTimeLiteral(now - 32767.4), "00:00:00:01");
  EXPECT_EQ(ScanLog(kept).oldest_age, 32767);

  const std::string recent = Record("#2026-03-09 12:00:00#", "00:00:00:05") +
                             Record("#2026-02-20 12:00:00#", "00:00:00:07");
  const PeriodTotals without{.short_total = 5,
                             .long_total = 12,
                             .all_total = 12,
                             .short_count = 1,
                             .long_count = 2,
                             .all_count = 2,
                             .oldest_age = 18};
  const PeriodTotals with_kept{.short_total = 5,
                               .long_total = 12,
                               .all_total = 13,
                               .short_count = 1,
                               .long_count = 2,
                               .all_count = 3,
                               .oldest_age = 32767};
  for (const std::string& ancient :
       {Record(DateTimeLiteral(now - 32767.5), "00:00:00:10"),
        Record(DateTimeLiteral(now - 40000), "00:00:00:10"),
        Record("#1753-01-01 00:00:00#", "01:00:00:00"), Record("#100-01-01#", "00:00:00:10")}) {
    SCOPED_TRACE(ancient);
    // First, among the others, or last: the others count as they would alone.
    EXPECT_EQ(ScanLog(ancient + recent), without);
    EXPECT_EQ(ScanLog(recent + ancient), without);
    EXPECT_EQ(ScanLog(kept + ancient + recent), with_kept);
  }
}

TEST_F(LogScanTest, AverageOfAllSessions) {
  WriteLog(Record("#2026-03-07 12:00:00#", "00:00:01:40") +
           Record("#2026-01-07 12:00:00#", "00:00:03:21"));
  EXPECT_EQ(AverageUpTimeText(Scan()), "00:00:02:30");  // 150.5 seconds
  WriteLog(Record("#2025-03-07 12:00:00#", "100:00:00:00") +
           Record("#2026-03-07 12:00:00#", "00:00:00:00"));
  EXPECT_EQ(AverageUpTimeText(Scan()), "50:00:00:00");
}

TEST_F(LogScanTest, TheScanReadsTheClockAnewForEachComparison) {
  // Seven days less a second at the first reading, exactly seven at the
  // second: the long period counts it, the short one does not.
  platform_.now = CivilTime{2026, 3, 10, 11, 59, 59};
  platform_.step_seconds = 1;
  const PeriodTotals totals = ScanLog(Record("#2026-03-03 12:00:00#"));
  EXPECT_EQ(totals.long_count, 1);
  EXPECT_EQ(totals.short_count, 0);
}

// The pure scan with a clock that moves one second at every reading: each
// comparison and the rounding see the age of that moment.
class MovingClockTest : public ::testing::Test {
 protected:
  PeriodTotals ScanWithClock(const std::string& text, std::vector<DateTime> times) {
    PeriodTotals totals;
    size_t calls = 0;
    ScanLogText(
        text, 7, 30, [&] { return times.at(std::min(calls++, times.size() - 1)); }, totals);
    return totals;
  }
};

TEST_F(MovingClockTest, TheLongPeriodIsTestedFirstWithTheAgeOfThatMoment) {
  // Seven days less a second at the first reading, exactly seven at the second.
  const PeriodTotals totals = ScanWithClock(Record("#2026-03-03 12:00:00#"),
                                            {At(2026, 3, 10, 11, 59, 59), At(2026, 3, 10, 12, 0, 0),
                                             At(2026, 3, 10, 12, 0, 1), At(2026, 3, 10, 12, 0, 2)});
  EXPECT_EQ(totals.long_count, 1);
  EXPECT_EQ(totals.short_count, 0);
  EXPECT_EQ(totals.oldest_age, 7);
}

TEST_F(MovingClockTest, TheOldestAgeIsRoundedFromAFreshReading) {
  // 11.5 days less a second when compared, exactly 11.5 (even: 12) when rounded.
  const PeriodTotals totals = ScanWithClock(
      Record("#2026-02-27#"), {At(2026, 3, 10, 11, 59, 57), At(2026, 3, 10, 11, 59, 58),
                               At(2026, 3, 10, 11, 59, 59), At(2026, 3, 10, 12, 0, 0)});
  EXPECT_EQ(totals.oldest_age, 12);
}

TEST_F(MovingClockTest, ARecordLetInAtTheEdgeOfA16BitAgeKeepsTheLargestAgeThatFits) {
  // A second under 32767.5 days when first read, past it when rounded.
  const DateTime now = At(2026, 3, 10, 12, 0, 0);
  const DateTime start = now - 32767.5;
  const PeriodTotals totals =
      ScanWithClock(Record(DateTimeLiteral(start), "00:00:00:10"),
                    {now - 1 / 86400.0, now, now + 1 / 86400.0, now + 2 / 86400.0});
  EXPECT_EQ(totals, (PeriodTotals{.all_total = 10, .all_count = 1, .oldest_age = 32767}));
}

// The companion's line of a boot, as its writer writes it.
std::string Companion(std::string_view start, std::optional<int64_t> awake,
                      std::optional<int64_t> asleep) {
  BootFacts facts;
  facts.awake_seconds = awake;
  facts.asleep_seconds = asleep;
  return BootInfoLine(BootInfo{std::string(start), facts});
}

// Three days of records, each a day long: in the short period, in the long
// one only, and in the whole log only.
const std::string kThreeBoots = Record("#2026-03-08 12:00:00#") + Record("#2026-02-28 12:00:00#") +
                                Record("#2025-12-01 12:00:00#");

TEST_F(LogScanTest, AwakeTimeAddsIntoThePeriodsItsRecordCountsIn) {
  WriteLog(kThreeBoots);
  const PeriodTotals without = Scan();
  struct Case {
    const char* what;
    std::string companion;
    AwakeSums short_awake, long_awake, all_awake;
  };
  const Case cases[] = {
      {"no line for any boot: nothing known", "", {}, {}, {}},
      {"every boot told",
       Companion("#2026-03-08 12:00:00#", 80000, 6400) +
           Companion("#2026-02-28 12:00:00#", 86400, 0) +
           Companion("#2025-12-01 12:00:00#", 400, 86000),
       {1, 80000, 6400},
       {2, 166400, 6400},
       {3, 166800, 92400}},
      // Joined by the start, not by the order of the lines; a line of a
      // start the log lacks adds nothing.
      {"in another order, with a boot the log lacks",
       Companion("#2025-12-01 12:00:00#", 400, 86000) + Companion("#2026-03-09 12:00:00#", 1, 1) +
           Companion("#2026-03-08 12:00:00#", 80000, 6400),
       {1, 80000, 6400},
       {1, 80000, 6400},
       {2, 80400, 92400}},
      {"the later line of a start wins",
       Companion("#2026-03-08 12:00:00#", 1, 2) + Companion("#2026-03-08 12:00:00#", 80000, 6400),
       {1, 80000, 6400},
       {1, 80000, 6400},
       {1, 80000, 6400}},
      // The log's uptime holds both: the other is what is left of it.
      {"one clock told",
       Companion("#2026-03-08 12:00:00#", 80000, std::nullopt) +
           Companion("#2026-02-28 12:00:00#", std::nullopt, 400),
       {1, 80000, 6400},
       {2, 166000, 6800},
       {2, 166000, 6800}},
      {"neither clock told: not known",
       Companion("#2026-03-08 12:00:00#", std::nullopt, std::nullopt),
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder_.path() / "Kestrova.bootinfo", c.companion);
    const PeriodTotals totals = Scan();
    EXPECT_EQ(totals.short_awake, c.short_awake);
    EXPECT_EQ(totals.long_awake, c.long_awake);
    EXPECT_EQ(totals.all_awake, c.all_awake);
    // The log's own figures stay what they are without it.
    PeriodTotals log_only = totals;
    log_only.short_awake = log_only.long_awake = log_only.all_awake = {};
    EXPECT_EQ(log_only, without);
  }
}

TEST_F(LogScanTest, AMissingOrDamagedCompanionChangesNoFigureOfTheLog) {
  WriteLog(kThreeBoots);
  const PeriodTotals without = Scan();
  const std::string good = Companion("#2026-03-08 12:00:00#", 80000, 6400);
  const std::string line = Companion("#2026-02-28 12:00:00#", 86000, 400);
  struct Case {
    const char* what;
    std::optional<std::string> companion;  // none: no file
    int64_t known;                         // sessions the good lines tell
  };
  const Case cases[] = {
      {"no file", std::nullopt, 0},
      {"empty", "", 0},
      {"garbage", "garbage\r\n\x01\x02,,,\r\n", 0},
      {"a line cut short, after a good one", good + line.substr(0, line.size() / 2), 1},
      {"a number out of its width", good + "#2026-02-28 12:00:00#,,,,, ,1,2,3,clean  \r\n", 1},
      {"a start that is no date", "#2026-02-30 12:00:00#" + good.substr(21), 0},
      {"a line too long between good ones",
       good + std::string(kLongestBootInfoLine + 10, 'x') + "\r\n" + line, 2},
      {"clocks too large for a record", Companion("#2026-03-08 12:00:00#", 1LL << 40, 1LL << 40),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder_.path() / "Kestrova.bootinfo");
    if (c.companion) WriteBytes(folder_.path() / "Kestrova.bootinfo", *c.companion);
    PeriodTotals totals = Scan();
    EXPECT_EQ(totals.all_awake.sessions, c.known);
    totals.short_awake = totals.long_awake = totals.all_awake = {};
    EXPECT_EQ(totals, without);
  }
  // Something there that cannot be read as a file.
  std::filesystem::remove(folder_.path() / "Kestrova.bootinfo");
  std::filesystem::create_directory(folder_.path() / "Kestrova.bootinfo");
  EXPECT_EQ(Scan(), without);
}

TEST(BootInfoPathOfTest, TheCompanionIsBesideTheLogWithItsName) {
  EXPECT_EQ(BootInfoPathOf("/data/Kestrova.log"), "/data/Kestrova.bootinfo");
  EXPECT_EQ(BootInfoPathOf("other.log"), "other.bootinfo");
  EXPECT_EQ(BootInfoPathOf("/data/notes.txt"), "");  // no name to give it
  EXPECT_EQ(BootInfoPathOf(".log"), "");
}

}  // namespace
}  // namespace kestrova
