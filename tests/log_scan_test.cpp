#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/values.h"
#include "platform/platform.h"
#include "stats/stats.h"
#include "support/fake_platform.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

namespace kestrova {

void PrintTo(const PeriodTotals& t, std::ostream* os) {
  *os << "{short " << t.short_count << " / " << t.short_total << " s, long " << t.long_count
      << " / " << t.long_total << " s, all " << t.all_count << " / " << t.all_total << " s, oldest "
      << t.oldest_age << " days}";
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
  EXPECT_EQ(AverageUpTimeText(), "--");
  WriteLog("");
  EXPECT_EQ(Scan(), PeriodTotals{});
  EXPECT_EQ(AverageUpTimeText(), "--");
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
      "junk\r\n", "\x01\x02\xff\xfe\n",
      "#2026-03-09 12:00:00#,#2026-03-10 11:00:00#,\"99999:00:00:00\"\r\n",  // does not fit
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

TEST_F(LogScanTest, ACountPassing32767EndsTheScanKeepingThatRecordsSeconds) {
  std::string log;
  for (int i = 0; i < 32767; ++i) log += Record("#2026-03-09 12:00:00#", "00:00:00:01");
  log += Record("#2026-03-09 12:00:00#", "00:00:01:40");  // its count does not fit
  log += Record("#2026-03-09 12:00:00#", "00:00:00:05");  // never read
  EXPECT_EQ(ScanLog(log), (PeriodTotals{.short_total = 32767,
                                        .long_total = 32767,
                                        .all_total = 32767 + 100,
                                        .short_count = 32767,
                                        .long_count = 32767,
                                        .all_count = 32767,
                                        .oldest_age = 1}));
}

TEST_F(LogScanTest, AnOldestAgeOf32767AndAHalfDaysEndsTheScan) {
  ReportDays = {7, 32767};
  const DateTime now = ToDateTime(kNow);
  // 32767.4 days is still a 16-bit oldest age.
  const std::string kept = Record(DateTimeLiteral(now - 32767.4), "00:00:00:01");
  EXPECT_EQ(ScanLog(kept).oldest_age, 32767);

  for (double age : {32767.5, 40000.0}) {
    const PeriodTotals totals = ScanLog(kept + Record(DateTimeLiteral(now - age), "00:00:00:10") +
                                        Record("#2026-03-09 12:00:00#", "00:00:00:05"));
    EXPECT_EQ(totals, (PeriodTotals{.short_total = 0,
                                    .long_total = 0,
                                    .all_total = 11,
                                    .short_count = 0,
                                    .long_count = 0,
                                    .all_count = 2,
                                    .oldest_age = 32767}))
        << age;
  }
}

TEST_F(LogScanTest, AverageOfAllSessions) {
  WriteLog(Record("#2026-03-07 12:00:00#", "00:00:01:40") +
           Record("#2026-01-07 12:00:00#", "00:00:03:21"));
  EXPECT_EQ(AverageUpTimeText(), "00:00:02:30");  // 150.5 seconds
  WriteLog(Record("#2025-03-07 12:00:00#", "100:00:00:00") +
           Record("#2026-03-07 12:00:00#", "00:00:00:00"));
  EXPECT_EQ(AverageUpTimeText(), "50:00:00:00");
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

}  // namespace
}  // namespace kestrova
