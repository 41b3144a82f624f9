#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "support/files_test_support.h"

namespace kestrova {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = 24 * kHour;

// Records of other boots, kept byte for byte by every write after them.
constexpr std::string_view kEarlier =
    "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
    "#2024-03-02#,#2024-03-05#,\"03:00:00:00\"\r\n"
    "#2023-11-01 07:00:00#,#2024-02-09 09:00:00#,\"100:02:00:00\"\r\n";

// Earlier records and a blank line, so that the next line starts at `offset`.
std::string LogWithNextLineAt(size_t offset) {
  std::string log;
  while (log.size() + 59 + 2 <= offset) log += kEarlier.substr(0, 59);
  return log + std::string(offset - 2 - log.size(), ' ') + "\r\n";
}

class SessionLogTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    log_path_ = PathOf("Kestrova.log");
  }

  // The present time and the uptime at the next write.
  void At(CivilTime now, int64_t uptime_ms) {
    platform_.now = now;
    platform_.tick_ms = uptime_ms;
  }

  std::string Log() const { return ReadBytes(log_path_); }
  std::string BootPath() const { return PathOf("Kestrova.boot"); }

  // How many whole-file replaces and in-place writes the log has had.
  int LogReplaces() const { return Count(platform_.replaced_paths, log_path_); }
  int LogOverwrites() const { return Count(platform_.overwritten_paths, log_path_); }
  static int Count(const std::vector<std::string>& paths, const std::string& path) {
    return static_cast<int>(std::count(paths.begin(), paths.end(), path));
  }

  std::string log_path_;
};

TEST_F(SessionLogTest, FirstExitCreatesTheLogWithOneRecord) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();
  EXPECT_EQ(Log(), "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n");
  EXPECT_EQ(Log().size(), 59u);
}

TEST_F(SessionLogTest, ExitsInOneBootKeepOneLineHoldingTheLatest) {
  WriteBytes(log_path_, kEarlier);
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();
  // The program restarts in the same boot; its start comes out a second
  // later (the two clocks tick apart), within the 4.32 seconds.
  NewProcess();
  At({2024, 3, 10, 12, 10, 0}, 3 * kHour + 599 * kSecond);
  subWriteLog();
  EXPECT_EQ(Log(), std::string(kEarlier) +
                       "#2024-03-10 09:00:01#,#2024-03-10 12:10:00#,\"00:03:09:59\"\r\n");
}

TEST_F(SessionLogTest, ExitAfterARestartAppends) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();
  NewProcess();
  At({2024, 3, 10, 12, 0, 5}, 5 * kSecond);  // rebooted at 12:00:00
  subWriteLog();
  EXPECT_EQ(Log(),
            "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"
            "#2024-03-10 12:00:00#,#2024-03-10 12:00:05#,\"00:00:00:05\"\r\n");
}

TEST_F(SessionLogTest, TheBootsLastLineIsReplacedWholeWhateverItsLength) {
  // The current boot started 2024-03-10 09:00:00 unless a case says otherwise.
  const struct {
    const char* name;
    std::string_view earlier;   // kept as is
    std::string_view old_last;  // the current boot's line as the log holds it
    CivilTime now;
    int64_t uptime_ms;
    const char* expected_last;
  } cases[] = {
      {"59 bytes by 59",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\r\n",
       {2024, 3, 10, 12, 0, 0},
       3 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
      {"59 bytes by a 50-byte midnight record",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-03-10 23:00:00#,\"00:14:00:00\"\r\n",
       {2024, 3, 11, 0, 0, 0},
       15 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n"},
      {"50-byte midnight record by 59",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n",
       {2024, 3, 11, 1, 0, 0},
       16 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-11 01:00:00#,\"00:16:00:00\"\r\n"},
      {"boot at midnight",
       kEarlier,
       "#2024-03-10#,#2024-03-10 08:00:00#,\"00:08:00:00\"\r\n",
       {2024, 3, 10, 12, 0, 0},
       12 * kHour,
       "#2024-03-10#,#2024-03-10 12:00:00#,\"00:12:00:00\"\r\n"},
      {"60-byte record of 100 days",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-06-18 11:00:00#,\"100:02:00:00\"\r\n",
       {2024, 6, 18, 12, 0, 0},
       100 * kDay + 3 * kHour,
       "#2024-03-10 09:00:00#,#2024-06-18 12:00:00#,\"100:03:00:00\"\r\n"},
      {"the only line, under 59 bytes",
       "",
       "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n",
       {2024, 3, 11, 1, 0, 0},
       16 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-11 01:00:00#,\"00:16:00:00\"\r\n"},
      // Overwritten in place: the blank lines keep their bytes.
      {"blank lines after it",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\r\n\r\n  \r\n",
       {2024, 3, 10, 12, 0, 0},
       3 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n\r\n  \r\n"},
      {"lone LF line ends",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\n",
       "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\n",
       {2024, 3, 10, 12, 0, 0},
       3 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, std::string(c.earlier) + std::string(c.old_last));
    At(c.now, c.uptime_ms);
    subWriteLog();
    EXPECT_EQ(Log(), std::string(c.earlier) + c.expected_last);
  }
}

TEST_F(SessionLogTest, SameBootExitOnAnEmptyLogWritesItsRecord) {
  // Two seconds after boot: an empty log's start reads as the present time,
  // the same boot, yet there is no line to replace.
  WriteBytes(log_path_, "");
  At({2024, 3, 10, 12, 0, 2}, 2 * kSecond);
  subWriteLog();
  EXPECT_EQ(Log(), "#2024-03-10 12:00:00#,#2024-03-10 12:00:02#,\"00:00:00:02\"\r\n");
}

TEST_F(SessionLogTest, ALineOfAnotherBootIsNeverOverwritten) {
  const struct {
    const char* name;
    std::string_view old_log;
    std::string_view separator;  // what the writer must put before its record
  } cases[] = {
      {"another boot", kEarlier, ""},
      {"damaged last line",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\nxyz\r\n", ""},
      {"short damaged log without a line end", "garbage", "\r\n"},
      {"another boot, cut off", "#2024-03-01 08:00:00#,#2024-03-01 18:0", "\r\n"},
      // A damaged line stays as it is, even one that starts as this boot's.
      {"this boot's line, cut off", "#2024-03-10 09:00:00#,#2024-03-10 1", "\r\n"},
      {"this boot's line, damaged", "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\r\n",
       ""},
      {"only blank lines", "\r\n \r\n", ""},
      {"ending in a lone CR", "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r", ""},
      {"five seconds apart", "#2024-03-10 08:59:55#,#2024-03-10 10:00:00#,\"00:01:00:05\"\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    std::filesystem::remove(BootPath());  // nothing remembered to mend a line from
    WriteBytes(log_path_, c.old_log);
    At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
    subWriteLog();
    EXPECT_EQ(Log(), std::string(c.old_log) + std::string(c.separator) +
                         "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n");
  }
}

TEST_F(SessionLogTest, AFailedWriteLeavesTheLogAsItWas) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);

  // The append and the replacement fail (disk full, folder gone).
  WriteBytes(log_path_, kEarlier);
  platform_.fail_replace = true;
  platform_.fail_tail_write = true;
  subWriteLog();
  EXPECT_EQ(Log(), kEarlier);
  platform_.fail_replace = false;
  platform_.fail_tail_write = false;

  // A log that cannot be read is not replaced by one holding only this record.
  std::filesystem::remove(log_path_);
  std::filesystem::create_directory(log_path_);
  const int calls = platform_.replace_calls;
  subWriteLog();
  EXPECT_TRUE(std::filesystem::is_directory(log_path_));
  EXPECT_EQ(platform_.replace_calls, calls);
}

TEST_F(SessionLogTest, AStaleTemporaryFileDoesNotStopTheNextWrite) {
  // A crash between writing the temporary file and renaming it leaves it behind.
  WriteBytes(log_path_ + ".tmp", "half a rec");
  WriteBytes(log_path_, kEarlier);
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();
  EXPECT_EQ(Log(), std::string(kEarlier) +
                       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n");
}

TEST(LogTextTest, LastRecordStartReadsTheLastLine) {
  const struct {
    const char* name;
    std::string_view log;
    std::optional<DateTime> expected;
  } cases[] = {
      {"empty log", "", std::nullopt},
      {"59-byte records", kEarlier, ToDateTime({2023, 11, 1, 7, 0, 0})},
      {"50-byte last record",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
       "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n",
       ToDateTime({2024, 3, 10, 9, 0, 0})},
      {"midnight start", "#2024-03-10#,#2024-03-10 08:00:00#,\"00:08:00:00\"\r\n",
       ToDateTime({2024, 3, 10, 0, 0, 0})},
      {"no final line end, blank lines after",
       "#2024-03-01#,#2024-03-02#,\"01:00:00:00\"\r\n"
       "#2024-03-02#,#2024-03-02 08:00:00#,\"00:08:00:00\"\r\n\r\n  ",
       ToDateTime({2024, 3, 2, 0, 0, 0})},
      {"a byte-order mark before the only record",
       "\xEF\xBB\xBF#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\r\n",
       ToDateTime({2024, 3, 10, 9, 0, 0})},
      {"only a byte-order mark", "\xEF\xBB\xBF", std::nullopt},
      // A line that is not a whole record is not this boot's to rewrite.
      {"short log", "#2024-03-10 09:00:00#", std::nullopt},
      {"last line cut short", "#2024-03-01#\r\n#2024-03-02#,x\r\n\r\n  ", std::nullopt},
      {"damaged last line",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n12:00\r\n", std::nullopt},
      {"impossible date", "#2024-02-30 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n",
       std::nullopt},
      {"only line ends", "\r\n\r\n", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastRecordStart(c.log), c.expected) << c.name;
  }
}

TEST(LogTextTest, LastLineStartFindsTheLastLineWithText) {
  const size_t kNone = std::string_view::npos;
  const struct {
    std::string_view log;
    size_t expected;
  } cases[] = {
      {"", kNone},       {"\r\n \t\r\n", kNone}, {"a", 0},
      {"a\r\n", 0},      {"a\r\nbc", 3},         {"a\r\nbc\r\n", 3},
      {"a\rb", 2},       {"a\nb\n", 2},          {"a\r\nb\r\n\r\n  \r\n", 3},
      {"a\r\n  b  ", 3}, {"\r\n\r\na", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LastLineStart(c.log), c.expected) << '"' << c.log << '"';
  }
}

TEST(LogTextTest, SameSessionWithin432Seconds) {
  const DateTime start = ToDateTime({2024, 3, 10, 9, 0, 0});
  EXPECT_TRUE(SameSession(start, start));
  EXPECT_TRUE(SameSession(start + 4.0 / 86400, start));
  EXPECT_TRUE(SameSession(start - 4.0 / 86400, start));
  EXPECT_FALSE(SameSession(start + 5.0 / 86400, start));
  EXPECT_FALSE(SameSession(start - 5.0 / 86400, start));
  EXPECT_FALSE(SameSession(0, start));
}

TEST_F(SessionLogTest, ClockChangesWhileRunningKeepOneLineForTheBoot) {
  constexpr int64_t kSpring = 1711846800;   // 2024-03-31 01:00 UTC: +1 h becomes +2 h
  constexpr int64_t kAutumn = 1729990800;   // 2024-10-27 01:00 UTC: back to +1 h
  constexpr int64_t kNewYear = 1704067200;  // 2024-01-01 00:00 UTC
  const auto europe = [](int64_t t) -> int64_t {
    return t >= kSpring && t < kAutumn ? 7200 : 3600;
  };
  const auto new_york = [](int64_t) -> int64_t { return -5 * 3600; };
  const struct {
    const char* name;
    int64_t boot;  // unix seconds
    std::function<int64_t(int64_t)> zone_later;
    int64_t step_ms;  // the system clock set forward between the writes
    const char* line;
  } cases[] = {
      {"spring forward", kSpring - 4 * 3600 - 1800, europe, 0,
       "#2024-03-30 21:30:00#,#2024-03-31 04:30:00#,\"00:06:00:00\"\r\n"},
      {"fall back", kAutumn - 4 * 3600 - 1800, europe, 0,
       "#2024-10-26 22:30:00#,#2024-10-27 03:30:00#,\"00:06:00:00\"\r\n"},
      {"another time zone", kNewYear, new_york, 0,
       "#2024-01-01 01:00:00#,#2024-01-01 01:00:00#,\"00:06:00:00\"\r\n"},
      {"clock stepped 6 s ahead", kNewYear, europe, 6000,
       "#2024-01-01 01:00:00#,#2024-01-01 07:00:06#,\"00:06:00:00\"\r\n"},
  };
  std::string tooltip;
  SetStartTimeSink([&tooltip](const std::string& line) { tooltip = line; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, kEarlier);
    platform_.utc_offset = europe;
    // Three hours after the boot, the minute's write; three hours later,
    // after the change, another one and then the exit's.
    platform_.tick_ms = 3 * kHour;
    platform_.SetUnixNow(c.boot * 1000 + 3 * kHour);
    subWriteLog();
    platform_.utc_offset = c.zone_later;
    platform_.tick_ms = 6 * kHour;
    platform_.SetUnixNow(c.boot * 1000 + 6 * kHour + c.step_ms);
    subWriteLog();
    subWriteLog();
    EXPECT_EQ(Log(), std::string(kEarlier) + c.line);
    // The tooltip names the start the log holds.
    const std::string start(c.line + 1, 19);
    EXPECT_EQ(tooltip, kStartedCaption + start.substr(0, 10) + "  " + start.substr(11));
  }
  SetStartTimeSink(nullptr);
}

TEST_F(SessionLogTest, LaterStartsInOneBootRewriteItsRecordWhateverTheClockDid) {
  constexpr int64_t kBoot = 1710061200;  // 2024-03-10 09:00:00 UTC
  const std::string first = "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";
  const std::string note = "went to the meeting\r\n\r\n";
  const std::string other_boot = "#2024-03-10 10:00:00#,#2024-03-10 11:00:00#,\"00:01:00:00\"\r\n";
  const struct {
    const char* name;
    const char* identity_first;
    const char* identity_later;
    int64_t step_ms;    // the clock set forward between the two starts
    std::string after;  // typed after the first start's record
    std::string expected_after_earlier;
  } cases[] = {
      {"clock stepped 10 s", "boot-1", "boot-1", 10 * kSecond, "",
       "#2024-03-10 09:00:00#,#2024-03-10 12:01:10#,\"00:03:01:00\"\r\n"},
      {"clock stepped back an hour", "boot-1", "boot-1", -kHour, "",
       "#2024-03-10 09:00:00#,#2024-03-10 11:01:00#,\"00:03:01:00\"\r\n"},
      {"a note after the record", "boot-1", "boot-1", 0, note,
       "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n" + note},
      {"a note and a 10 s step", "boot-1", "boot-1", 10 * kSecond, note,
       "#2024-03-10 09:00:00#,#2024-03-10 12:01:10#,\"00:03:01:00\"\r\n" + note},
      // A record of another boot after it (a merge): the boot's own line
      // is found where it stands.
      {"another boot's record after it", "boot-1", "boot-1", 10 * kSecond, other_boot,
       "#2024-03-10 09:00:00#,#2024-03-10 12:01:10#,\"00:03:01:00\"\r\n" + other_boot},
      // No identity: the 4.32 s rule tells, as before.
      {"no identity, clock stepped 10 s", "", "", 10 * kSecond, "",
       first + "#2024-03-10 09:00:10#,#2024-03-10 12:01:10#,\"00:03:01:00\"\r\n"},
      {"no identity, a note after it", "", "", 0, note,
       first + note + "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n"},
      {"another boot with the same start", "boot-1", "boot-2", 0, "",
       first + "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n"},
  };
  std::string tooltip;
  SetStartTimeSink([&tooltip](const std::string& line) { tooltip = line; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(BootPath());
    WriteBytes(log_path_, kEarlier);
    NewProcess();
    platform_.boot_identity = c.identity_first;
    platform_.tick_ms = 3 * kHour;
    platform_.SetUnixNow((kBoot + 3 * 3600) * kSecond);
    subWriteLog();
    ASSERT_EQ(Log(), std::string(kEarlier) + first);
    WriteBytes(log_path_, Log() + c.after);

    NewProcess();
    platform_.boot_identity = c.identity_later;
    platform_.tick_ms = 3 * kHour + 60 * kSecond;
    platform_.SetUnixNow((kBoot + 3 * 3600 + 60) * kSecond + c.step_ms);
    subWriteLog();
    EXPECT_EQ(Log(), std::string(kEarlier) + c.expected_after_earlier);
    if (std::string(c.identity_first) == c.identity_later && *c.identity_first != '\0') {
      // The tooltip names the start the log holds.
      EXPECT_EQ(tooltip, std::string(kStartedCaption) + "2024-03-10  09:00:00");
    }
  }
  SetStartTimeSink(nullptr);
}

TEST_F(SessionLogTest, APowerCutTearingTheMinutesWriteLeavesNoMixedRecord) {
  // The minute's write carries the hour. Mixed, the line would read 13:59:30
  // or 12:00:30 in one case; in the other it would read 29:59:30, no time
  // at all, and hide the boot's record.
  const struct {
    const char* name;
    CivilTime before;
    CivilTime after;
  } cases[] = {
      {"12:59:30 to 13:00:30", {2024, 3, 10, 12, 59, 30}, {2024, 3, 10, 13, 0, 30}},
      {"19:59:30 to 20:00:30", {2024, 3, 10, 19, 59, 30}, {2024, 3, 10, 20, 0, 30}},
  };
  const DateTime boot = ToDateTime({2024, 3, 10, 9, 0, 0});
  const auto uptime_at = [&](CivilTime now) {
    return std::llround((ToDateTime(now) - boot) * 86400) * kSecond;
  };
  const auto record_at = [&](CivilTime now) {
    return SessionRecordText(boot, ToDateTime(now), DurationText(uptime_at(now) / kSecond));
  };
  const std::string next_boot = "#2024-03-11 08:00:00#,#2024-03-11 08:05:00#,\"00:00:05:00\"\r\n";
  // The torn write is the running program's next minute, or the first
  // record of a later start in the same boot (which overwrites in place too).
  for (const bool restarted : {false, true}) {
    for (const auto& c : cases) {
      const std::string before = record_at(c.before);
      const std::string after = record_at(c.after);
      int mixed_by_the_cut = 0;
      // The sector boundary falls after each byte of the line in turn.
      for (size_t cut = 1; cut < before.size(); ++cut) {
        SCOPED_TRACE(std::string(c.name) + (restarted ? ", restarted" : "") +
                     ", sector boundary after byte " + std::to_string(cut));
        std::filesystem::remove(BootPath());
        const std::string earlier = LogWithNextLineAt(512 - cut);
        WriteBytes(log_path_, earlier);
        NewProcess();
        platform_.boot_identity = "boot-1";
        At(c.before, uptime_at(c.before));
        subWriteLog();
        ASSERT_EQ(Log(), earlier + before);

        if (restarted) NewProcess();
        platform_.replaced_paths.clear();
        platform_.power_cut_at_sector_boundary = true;
        At(c.after, uptime_at(c.after));
        subWriteLog();
        ASSERT_TRUE(platform_.powered_off);
        EXPECT_EQ(LogReplaces(), 0);  // in place, as the fixture's cut assumes
        const std::string torn = Log();
        if (torn != earlier + before && torn != earlier + after) ++mixed_by_the_cut;

        // The next boot's first start.
        platform_.power_cut_at_sector_boundary = false;
        platform_.powered_off = false;
        NewProcess();
        platform_.boot_identity = "boot-2";
        At({2024, 3, 11, 8, 5, 0}, 5 * 60 * kSecond);
        subWriteLog();
        EXPECT_EQ(Log(), earlier + after + next_boot);
      }
      // The fixture does tear: cuts inside the changed fields mixed the records.
      EXPECT_GT(mixed_by_the_cut, 0) << c.name;
    }
  }
}

TEST(LogTextTest, OnlyARecordAPowerCutCouldHaveTornIsPutRight) {
  const std::string remembered = "#2024-03-10 09:00:00#,#2024-03-10 13:00:30#,\"00:04:00:30\"\r\n";
  const std::string mixed = "#2024-03-10 09:00:00#,#2024-03-10 13:59:30#,\"00:03:59:30\"\r\n";
  const std::string newer = "#2024-03-10 09:00:00#,#2024-03-10 13:01:30#,\"00:04:01:30\"\r\n";
  const std::string across = LogWithNextLineAt(512 - 30);  // the next line crosses a sector
  const std::string inside = LogWithNextLineAt(512 - 59);  // the next line fills a sector's end
  const struct {
    const char* name;
    std::string log;
    std::string expected;
  } cases[] = {
      {"torn across a sector", across + mixed, across + remembered},
      {"torn, a note after it", across + mixed + "a note\r\n", across + remembered + "a note\r\n"},
      // Written in place inside one sector without the boot file: newer,
      // and whole.
      {"inside one sector", inside + newer, inside + newer},
      // A whole-file write since: it left no tear.
      {"another length", across + "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n",
       across + "#2024-03-10 09:00:00#,#2024-03-11#,\"00:15:00:00\"\r\n"},
      {"torn into no time at all",
       across + "#2024-03-10 09:00:00#,#2024-03-10 29:59:30#,\"00:03:59:30\"\r\n",
       across + remembered},
      // Written in place where it stands, another boot's record after it.
      {"another boot's record after it", across + mixed + std::string(kEarlier.substr(0, 59)),
       across + remembered + std::string(kEarlier.substr(0, 59))},
      // A whole later record, the boot file older (written inside one sector).
      {"a later record", across + newer, across + newer},
      // Cut inside the uptime: the first digits new, the rest old, reading
      // as more than either; the last-seen time is the remembered one.
      {"torn inside the uptime",
       across + "#2024-03-10 09:00:00#,#2024-03-10 13:00:30#,\"00:04:59:30\"\r\n",
       across + remembered},
      {"an append cut short", across + remembered.substr(0, 30), across + remembered},
      {"an append cut short, zeros after it",
       across + remembered.substr(0, 30) + std::string(12, '\0'), across + remembered},
      {"an append cut in its line end", across + remembered.substr(0, remembered.size() - 1),
       across + remembered},
      {"an append that never began", across, across},
      // The boot has a line already: completing this one would double it.
      {"a cut line after the boot's record", across + newer + remembered.substr(0, 30),
       across + newer + remembered.substr(0, 30)},
      {"no record of it", std::string(kEarlier), std::string(kEarlier)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RepairedLog(c.log, remembered), c.expected);
  }
}

TEST_F(SessionLogTest, TheMinutesRecordIsWrittenInPlaceWhenItCanBe) {
  const auto log_with_line_at = LogWithNextLineAt;
  const std::string boot_path = PathOf("Kestrova.boot");
  const struct {
    const char* name;
    std::string earlier;
    CivilTime later;  // the second write's present time
    bool in_place;
    bool remembered_first;  // the boot file is written before the log
  } cases[] = {
      {"same length", std::string(kEarlier), {2024, 3, 10, 12, 1, 0}, true, false},
      {"a byte-order mark before it", "\xEF\xBB\xBF", {2024, 3, 10, 12, 1, 0}, true, false},
      {"a midnight time is shorter", std::string(kEarlier), {2024, 3, 11, 0, 0, 0}, false, true},
      {"ends on a sector's last byte",
       log_with_line_at(512 - 59),
       {2024, 3, 10, 12, 1, 0},
       true,
       false},
      {"crosses a sector boundary",
       log_with_line_at(512 - 58),
       {2024, 3, 10, 12, 1, 0},
       true,
       true},
      {"crosses a page boundary", log_with_line_at(4096 - 58), {2024, 3, 10, 12, 1, 0}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, c.earlier);
    At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
    subWriteLog();  // the first write appends
    platform_.replaced_paths.clear();
    platform_.overwritten_paths.clear();
    const int64_t later_ms =
        std::llround((ToDateTime(c.later) - ToDateTime({2024, 3, 10, 12, 0, 0})) * 86400) * 1000;
    At(c.later, 3 * kHour + later_ms);
    subWriteLog();
    EXPECT_EQ(LogReplaces(), c.in_place ? 0 : 1);
    EXPECT_EQ(LogOverwrites(), c.in_place ? 1 : 0);
    // The boot file holds the record before the log does, where a tear is
    // possible; a shorter record changes the boot file's length too.
    const std::vector<std::string> boot_then_log = {boot_path, log_path_};
    const std::vector<std::string> log_only = {log_path_};
    // The companion's line follows the record; its own writes are not these.
    for (auto* paths : {&platform_.overwritten_paths, &platform_.replaced_paths}) {
      std::erase(*paths, PathOf("Kestrova.bootinfo"));
    }
    if (c.in_place) {
      EXPECT_EQ(platform_.overwritten_paths, c.remembered_first ? boot_then_log : log_only);
    } else {
      EXPECT_EQ(platform_.replaced_paths, boot_then_log);
    }
    const std::string record =
        SessionRecordText(ToDateTime({2024, 3, 10, 9, 0, 0}), ToDateTime(c.later),
                          DurationText(3 * 3600 + later_ms / 1000));
    EXPECT_EQ(Log(), c.earlier + record);
    if (c.remembered_first) {
      EXPECT_EQ(ReadBytes(boot_path), "\r\n" + record);
    }
  }
}

// Older boots' records, `bytes` of them or a little more.
std::string OlderRecords(size_t bytes) {
  std::string records;
  while (records.size() < bytes) records += kEarlier.substr(0, 59);
  return records;
}

TEST_F(SessionLogTest, TheBootsRecordIsRewrittenInPlaceWhereverItStands) {
  const std::string ours = "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";
  const std::string later = "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n";
  const std::string older = OlderRecords(500);
  const std::string long_older = OlderRecords(300 * 1024);
  const struct {
    const char* name;
    std::string before;  // the lines before the boot's record, and after it
    std::string after;
  } cases[] = {
      {"records merged after it", older, older},
      {"sorted newest first", "", older},
      {"sorted newest first, a long log", "", long_older},
      {"records merged after it, a long log", long_older, older},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier start in this boot wrote the record; the log was changed since.
    WriteBytes(log_path_, c.before + ours + c.after);
    WriteBytes(BootPath(), BootFileText("boot-1", ours));
    NewProcess();
    platform_.boot_identity = "boot-1";
    platform_.replaced_paths.clear();
    platform_.overwritten_paths.clear();
    At({2024, 3, 10, 12, 1, 0}, 3 * kHour + 60 * kSecond);
    subWriteLog();
    EXPECT_EQ(LogReplaces(), 0);
    EXPECT_EQ(LogOverwrites(), 1);
    EXPECT_TRUE(Log() == c.before + later + c.after) << Log().substr(0, 300);
  }
}

TEST_F(SessionLogTest, ABootFileThatDoesNotFitThisBootIsNotTrusted) {
  // This boot started at 09:00:00; an earlier start in it wrote its record.
  const std::string ours = "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";
  const struct {
    const char* name;
    const char* remembered;  // what the edited boot file holds for this boot
  } cases[] = {
      {"dated days back", "#2024-03-05 09:00:00#,#2024-03-05 10:00:00#,\"00:01:00:00\"\r\n"},
      {"more uptime than the boot has had",
       "#2024-03-10 08:00:00#,#2024-03-10 12:00:00#,\"00:04:00:00\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(log_path_, std::string(kEarlier) + ours);
    WriteBytes(BootPath(), BootFileText("boot-1", c.remembered));
    NewProcess();
    platform_.boot_identity = "boot-1";
    At({2024, 3, 10, 12, 1, 0}, 3 * kHour + 60 * kSecond);
    subWriteLog();
    const std::string record = "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n";
    EXPECT_EQ(Log(), std::string(kEarlier) + record);
    // The boot file names the boot's true record from now on.
    EXPECT_EQ(ReadBytes(BootPath()), BootFileText("boot-1", record));
  }
}

TEST_F(SessionLogTest, AStaleBootFileNeverRollsARecordBack) {
  // The boot's line lay inside one sector, so the minute's writes left the
  // boot file at the record of the start (00:00:27:30); then the lines above
  // it changed and it crosses a sector boundary. The next boot's start must
  // not take the boot file's record for a repair.
  const std::string next_boot = "#2024-03-11 08:00:00#,#2024-03-11 08:05:00#,\"00:00:05:00\"\r\n";
  const struct {
    const char* name;
    std::string earlier;  // when the boot ran
    std::string moved;    // after the edit
  } cases[] = {
      {"lines deleted above it", LogWithNextLineAt(1024 - 100), LogWithNextLineAt(512 - 30)},
      {"records put above it", LogWithNextLineAt(512 - 100), LogWithNextLineAt(1024 - 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(BootPath());
    WriteBytes(log_path_, c.earlier);
    NewProcess();
    platform_.boot_identity = "boot-1";
    At({2024, 3, 10, 9, 27, 30}, (27 * 60 + 30) * kSecond);
    subWriteLog();
    At({2024, 3, 10, 9, 33, 55}, (33 * 60 + 55) * kSecond);
    subWriteLog();
    const std::string latest = "#2024-03-10 09:00:00#,#2024-03-10 09:33:55#,\"00:00:33:55\"\r\n";
    ASSERT_EQ(Log(), c.earlier + latest);
    ASSERT_NE(ReadBytes(BootPath()),
              BootFileText("boot-1", latest));  // stale, as the fixture needs

    WriteBytes(log_path_, c.moved + latest);
    NewProcess();
    platform_.boot_identity = "boot-2";
    At({2024, 3, 11, 8, 5, 0}, 5 * 60 * kSecond);
    subWriteLog();
    EXPECT_EQ(Log(), c.moved + latest + next_boot);
  }
}

TEST_F(SessionLogTest, ATornLineAtTheStartOfALongLogIsPutRight) {
  // Sorted newest first, the boot's line is near the log's start, far from
  // its end, where its last minute's write was torn across a sector.
  const std::string remembered = "#2024-03-10 09:00:00#,#2024-03-10 13:00:30#,\"00:04:00:30\"\r\n";
  const std::string mixed = "#2024-03-10 09:00:00#,#2024-03-10 13:59:30#,\"00:03:59:30\"\r\n";
  const std::string before = LogWithNextLineAt(512 - 30);
  const std::string after = OlderRecords(300 * 1024);
  WriteBytes(log_path_, before + mixed + after);
  WriteBytes(BootPath(), BootFileText("boot-1", remembered));
  platform_.boot_identity = "boot-2";
  At({2024, 3, 11, 8, 5, 0}, 5 * 60 * kSecond);
  subWriteLog();
  EXPECT_EQ(LogReplaces(), 0);
  EXPECT_TRUE(Log() == before + remembered + after +
                           "#2024-03-11 08:00:00#,#2024-03-11 08:05:00#,\"00:00:05:00\"\r\n")
      << Log().substr(0, 1024);
}

TEST_F(SessionLogTest, AWriteTouchesOnlyTheLogsEnd) {
  // A log with a 64 MiB hole before its records: a write that read or
  // rewrote the whole log would fill it.
  constexpr uintmax_t kHole = 64 << 20;
  {
    std::ofstream log(log_path_, std::ios::binary);
    log.seekp(kHole - 2);
    log << "\r\n" << kEarlier;
  }
  const auto allocated = [&] {
#ifdef __linux__
    struct stat status {};
    stat(log_path_.c_str(), &status);
    return static_cast<uintmax_t>(status.st_blocks) * 512;
#else
    return uintmax_t{0};
#endif
  };
  platform_.boot_identity = "boot-1";
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();  // the boot's first record
  At({2024, 3, 10, 12, 1, 0}, 3 * kHour + 60 * kSecond);
  subWriteLog();  // a minute's
  NewProcess();
  At({2024, 3, 10, 12, 2, 0}, 3 * kHour + 120 * kSecond);
  subWriteLog();  // a later start's
  NewProcess();
  platform_.boot_identity = "boot-2";
  At({2024, 3, 11, 8, 5, 0}, 5 * 60 * kSecond);
  subWriteLog();  // the next boot's
  EXPECT_EQ(LogReplaces(), 0);
  EXPECT_LT(allocated(), uintmax_t{1} << 20);
  std::ifstream log(log_path_, std::ios::binary);
  log.seekg(kHole - 2);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}),
            "\r\n" + std::string(kEarlier) +
                "#2024-03-10 09:00:00#,#2024-03-10 12:02:00#,\"00:03:02:00\"\r\n"
                "#2024-03-11 08:00:00#,#2024-03-11 08:05:00#,\"00:00:05:00\"\r\n");
}

TEST_F(SessionLogTest, ACrashInAnyWriteLosesTearsMixesOrDoublesNoRecord) {
  // One boot's writes: its first record (appended), two minutes' (in
  // place), and an exit at midnight (another length: the whole log). The
  // power fails during one of the file writes they make, at any point of
  // it; then the next boot starts.
  const DateTime boot = ToDateTime({2024, 3, 10, 9, 0, 0});
  const CivilTime times[] = {{2024, 3, 10, 12, 0, 0},
                             {2024, 3, 10, 12, 1, 0},
                             {2024, 3, 10, 13, 0, 30},
                             {2024, 3, 11, 0, 0, 0}};
  std::vector<std::string> records;
  for (const CivilTime& time : times) {
    const auto seconds = std::llround((ToDateTime(time) - boot) * 86400);
    records.push_back(SessionRecordText(boot, ToDateTime(time), DurationText(seconds)));
  }
  const std::string next_boot = "#2024-03-11 08:00:00#,#2024-03-11 08:05:00#,\"00:00:05:00\"\r\n";
  const struct {
    const char* name;
    std::string earlier;
  } logs[] = {
      {"the boot's line across a sector boundary", LogWithNextLineAt(512 - 30)},
      {"the boot's line inside one sector", LogWithNextLineAt(512 - 100)},
      {"a log cut off mid-line", "#2024-03-01 08:00:00#,#2024-03-01 18:0"},
  };
  const size_t kept_bytes[] = {0, 1, 30, 44, 58, 1000};
  for (const auto& log : logs) {
    bool crashed = true;
    for (int crash_at = 0; crashed; ++crash_at) {
      for (const size_t keeps : kept_bytes) {
        SCOPED_TRACE(std::string(log.name) + ", crash in write " + std::to_string(crash_at) +
                     " after " + std::to_string(keeps) + " bytes");
        std::filesystem::remove(BootPath());
        WriteBytes(log_path_, log.earlier);
        NewProcess();
        platform_.boot_identity = "boot-1";
        platform_.writes = 0;
        platform_.crash_at_write = crash_at;
        platform_.crash_keeps = keeps;
        int crashed_in = -1;
        for (size_t i = 0; i < records.size() && crashed_in < 0; ++i) {
          const auto seconds = std::llround((ToDateTime(times[i]) - boot) * 86400);
          At(times[i], seconds * kSecond);
          subWriteLog();
          if (platform_.powered_off) crashed_in = static_cast<int>(i);  // nothing runs on
        }
        crashed = crashed_in >= 0;
        if (!crashed) break;  // every write is done before this one

        platform_.powered_off = false;
        platform_.crash_at_write = -1;
        NewProcess();
        platform_.boot_identity = "boot-2";
        At({2024, 3, 11, 8, 5, 0}, 5 * 60 * kSecond);
        subWriteLog();

        // Every earlier byte; the boot's record once, whole, as the write
        // before the crash or the crashed one left it; the next boot's.
        const std::string after = Log();
        const std::string separator = log.earlier.back() == '\n' ? "" : "\r\n";
        const std::string before = crashed_in == 0 ? "" : separator + records[crashed_in - 1];
        const std::string crashed_one = separator + records[crashed_in];
        // (An append cut inside the CR LF that ends a cut-off line leaves
        // the CR: a line end as good.)
        ASSERT_TRUE(after ==
                        log.earlier + before + (crashed_in == 0 ? separator : "") + next_boot ||
                    (crashed_in == 0 && after == log.earlier + "\r" + next_boot) ||
                    after == log.earlier + crashed_one + next_boot)
            << "crashed in write " << crashed_in << ":\n"
            << testing::PrintToString(
                   after.substr(log.earlier.size() > 60 ? log.earlier.size() - 60 : 0));
      }
    }
  }
}

TEST_F(SessionLogTest, AByteOrderMarkStaysAndHidesNoRecord) {
  const std::string kMark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string old_log;
    std::string expected;
  } cases[] = {
      {"this boot's line, written by an earlier run",
       kMark + "#2024-03-10 09:00:01#,#2024-03-10 10:00:00#,\"00:01:00:00\"\r\n",
       kMark + "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
      {"another boot's line",
       kMark + "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n",
       kMark + "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n" +
           "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
      {"nothing else", kMark,
       kMark + "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, c.old_log);
    At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
    subWriteLog();
    EXPECT_EQ(Log(), c.expected);
  }
}

#ifndef _WIN32
TEST_F(SessionLogTest, ALinkedPrivateLogAndSettingsFileStayLinkedAndPrivate) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directory(elsewhere);
  const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  for (const char* name : {"Kestrova.log", "Kestrova.ini"}) {
    WriteBytes(elsewhere / name, name == std::string("Kestrova.log") ? kEarlier : "");
    fs::permissions(elsewhere / name, kPrivate);
    fs::create_symlink(elsewhere / name, PathOf(name));
  }
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();  // the whole log anew
  At({2024, 3, 10, 12, 1, 0}, 3 * kHour + 60 * kSecond);
  subWriteLog();  // the line in place
  ASSERT_TRUE(WriteSettingsFile(PathOf("Kestrova.ini"), SettingsValues{}));
  for (const char* name : {"Kestrova.log", "Kestrova.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_symlink(PathOf(name)));
    EXPECT_EQ(fs::status(elsewhere / name).permissions(), kPrivate);
  }
  EXPECT_EQ(
      ReadBytes(elsewhere / "Kestrova.log"),
      std::string(kEarlier) + "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n");
  EXPECT_EQ(ReadBytes(elsewhere / "Kestrova.ini"), SettingsText(SettingsValues{}));
}
#endif

TEST_F(SessionLogTest, ViewLogHandsThePathToTheViewer) {
  EXPECT_EQ(ViewLog(), 4242);
  EXPECT_EQ(platform_.viewed, std::vector<std::string>{log_path_});
  platform_.viewer_result = 0;
  EXPECT_EQ(ViewLog(), 0);
}

TEST_F(SessionLogTest, ClearLogDeletesTheLogOnly) {
  WriteBytes(log_path_, kEarlier);
  WriteBytes(PathOf("Kestrova.ini"), " 1 \r\n");
  WriteBytes(PathOf("Kestrova.bootinfo"), "what the log's boots were\r\n");
  subClearLog();
  EXPECT_FALSE(std::filesystem::exists(log_path_));
  EXPECT_FALSE(std::filesystem::exists(PathOf("Kestrova.bootinfo")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("Kestrova.ini")));
  subClearLog();  // no log: nothing happens, nothing is thrown
  std::filesystem::create_directory(log_path_);
  subClearLog();  // a folder by that name is not the log
  EXPECT_TRUE(std::filesystem::is_directory(log_path_));
}

}  // namespace
}  // namespace kestrova
