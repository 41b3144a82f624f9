/*
 * Tests the session log: each boot keeps one record line of start, end and "DD:HH:MM:SS" uptime,
 * appended after other boots' lines or replacing this boot's last line. The fixture's platform_
 * sets the present time and uptime that subWriteLog reads, and counts replace and overwrite calls.
 * NewProcess between writes stands for a restart of the program, so nothing a previous write
 * remembered carries over. Helper checks cover LastLoggedStart, LastLineStart and SameSession, the
 * in-place path for the per-minute write, and ViewLog and subClearLog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "files/File_Functions.h"
#include "files_test_support.h"

namespace kestrova {
namespace {

// Milliseconds, the unit of platform_.tick_ms uptime.
constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = 24 * kHour;

// Records of other boots, kept byte for byte by every write after them.
constexpr std::string_view kEarlier =
    "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
    "#2024-03-02#,#2024-03-05#,\"03:00:00:00\"\r\n"
    "#2023-11-01 07:00:00#,#2024-02-09 09:00:00#,\"100:02:00:00\"\r\n";

class SessionLogTest : public FilesTest {
 protected:
  // The base SetUp must run first so the folder exists before PathOf names the log in it.
  void SetUp() override {
    FilesTest::SetUp();
    log_path_ = PathOf("Kestrova.log");
  }

  // The present time and the uptime at the next write.
  void At(CivilTime now, int64_t uptime_ms) {
    // The boot's start comes out as now minus uptime: 12:00:00 with 3 hours gives 09:00:00.
    platform_.now = now;
    platform_.tick_ms = uptime_ms;
  }

  std::string Log() const { return ReadBytes(log_path_); }

  std::string log_path_;
};

TEST_F(SessionLogTest, FirstExitCreatesTheLogWithOneRecord) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog();
  EXPECT_EQ(Log(), "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n");
  // Two bracketed 19-character times (21 bytes each), two commas, a 13-byte quoted duration and
  // CRLF: 21+1+21+1+13+2 = 59.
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

// 12:00:05 minus 5 seconds is 12:00:00, three hours from the logged 09:00:00 start, so the first
// line is kept and a new one added.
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

// The old last line is replaced whatever its length: 50 bytes when a time at midnight drops to a
// bare date, 60 when the day count has three digits. Trailing blank lines go with it, and lines
// written with lone LF ends stay untouched while the new record always ends in CRLF.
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
      {"blank lines after it",
       kEarlier,
       "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\r\n\r\n  \r\n",
       {2024, 3, 10, 12, 0, 0},
       3 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
      {"lone LF line ends",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\n",
       "#2024-03-10 09:00:00#,#2024-03-10 10:00:00#,\"00:01:00:00\"\n",
       {2024, 3, 10, 12, 0, 0},
       3 * kHour,
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh process per case, so the previous case's write cannot mark this line as its own.
    NewProcess();
    WriteBytes(log_path_, std::string(c.earlier) + std::string(c.old_last));
    At(c.now, c.uptime_ms);
    subWriteLog();
    EXPECT_EQ(Log(), std::string(c.earlier) + c.expected_last);
  }
}

// Start is 12:00:02 minus 2 seconds, 12:00:00, the same as the empty log's start, so the boot
// matches but the record is appended.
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
    // Non-empty only when the old log does not end in a line end, so the new record begins a line
    // of its own; a lone CR counts as one.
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
    WriteBytes(log_path_, c.old_log);
    At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
    subWriteLog();
    EXPECT_EQ(Log(), std::string(c.old_log) + std::string(c.separator) +
                         "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n");
  }
}

TEST_F(SessionLogTest, AFailedWriteLeavesTheLogAsItWas) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);

  // The replacement fails (disk full, folder gone).
  WriteBytes(log_path_, kEarlier);
  // The replacement is made to fail; the log on disk must stay byte for byte.
  platform_.fail_replace = true;
  subWriteLog();
  EXPECT_EQ(Log(), kEarlier);
  platform_.fail_replace = false;

  // A log that cannot be read is not replaced by one holding only this record.
  std::filesystem::remove(log_path_);
  // A folder at the log's path cannot be read as a log, so no replacement is even tried:
  // replace_calls stays where it was.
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

// A missing log or a line that is not a whole record gives 0, which SameSession never matches; an
// empty log or one holding only a byte-order mark gives the present time.
TEST_F(SessionLogTest, LastLoggedStartReadsTheLastLine) {
  const DateTime now = ToDateTime({2024, 3, 10, 12, 0, 0});
  const struct {
    const char* name;
    const char* log;  // nullptr: no log file
    DateTime expected;
  } cases[] = {
      {"no log", nullptr, 0},
      {"empty log", "", now},
      {"59-byte records", kEarlier.data(), ToDateTime({2023, 11, 1, 7, 0, 0})},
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
      {"only a byte-order mark", "\xEF\xBB\xBF", now},
      // A line that is not a whole record is not this boot's to rewrite.
      {"short log", "#2024-03-10 09:00:00#", 0},
      {"last line cut short", "#2024-03-01#\r\n#2024-03-02#,x\r\n\r\n  ", 0},
      {"damaged last line",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n12:00\r\n", 0},
      {"impossible date", "#2024-02-30 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n", 0},
      {"only line ends", "\r\n\r\n", 0},
  };
  // The present time is set once, before the cases, since the empty-log cases expect it back.
  platform_.now = ToCivilTime(now);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(log_path_);
    if (c.log) WriteBytes(log_path_, c.log);
    EXPECT_EQ(LastLoggedStart(), c.expected);
  }
}

// The result is the offset where the last line holding non-blank text begins, npos when none does;
// a lone CR or LF ends a line too, so "a\rb" gives 2, and leading blanks stay in the line, so
// "a\r\n  b  " gives 3.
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

// DateTime counts days, so 4.0 / 86400 is four seconds: four either way matches, five does not,
// and a start of 0 never does.
TEST(LogTextTest, SameSessionWithin432Seconds) {
  const DateTime start = ToDateTime({2024, 3, 10, 9, 0, 0});
  EXPECT_TRUE(SameSession(start, start));
  EXPECT_TRUE(SameSession(start + 4.0 / 86400, start));
  EXPECT_TRUE(SameSession(start - 4.0 / 86400, start));
  EXPECT_FALSE(SameSession(start + 5.0 / 86400, start));
  EXPECT_FALSE(SameSession(start - 5.0 / 86400, start));
  EXPECT_FALSE(SameSession(0, start));
}

// Spring forward traced: the boot is 20:30 UTC, 21:30 local at +1 h; at boot plus six hours it is
// 02:30 UTC, 04:30 at +2 h. Now minus uptime would give 22:30, an hour off, yet one line holds the
// first start. A clock stepped 6 s ahead moves the end to 07:00:06 but the duration, taken from
// uptime, stays six hours.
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
  // The tooltip line given to the sink is captured to compare with the logged start.
  SetStartTimeSink([&tooltip](const std::string& line) { tooltip = line; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, kEarlier);
    // Reset each case, since the previous case left its later zone in place.
    platform_.utc_offset = europe;
    // Three hours after the boot, the minute's write; three hours later,
    // after the change, another one and then the exit's.
    platform_.tick_ms = 3 * kHour;
    platform_.SetUnixNow(c.boot * 1000 + 3 * kHour);
    subWriteLog(LogWrite::kInPlaceWhenPossible);
    platform_.utc_offset = c.zone_later;
    platform_.tick_ms = 6 * kHour;
    platform_.SetUnixNow(c.boot * 1000 + 6 * kHour + c.step_ms);
    subWriteLog(LogWrite::kInPlaceWhenPossible);
    subWriteLog(LogWrite::kWhole);
    EXPECT_EQ(Log(), std::string(kEarlier) + c.line);
    // The tooltip names the start the log holds.
    const std::string start(c.line + 1, 19);
    EXPECT_EQ(tooltip, kStartedCaption + start.substr(0, 10) + "  " + start.substr(11));
  }
  // Cleared so no later test writes into this test's captured string after it is gone.
  SetStartTimeSink(nullptr);
}

// Only a line of the same length that stays within one 4096-byte block is overwritten in place; a
// shorter midnight record or one crossing the block's end is replaced whole.
TEST_F(SessionLogTest, TheMinutesRecordIsWrittenInPlaceWhenItCanBe) {
  // `earlier` pads the log so this boot's line starts at `offset`.
  const auto log_with_line_at = [](size_t offset) {
    std::string log;
    while (log.size() + 59 + 2 <= offset) log += kEarlier.substr(0, 59);
    return log + std::string(offset - 2 - log.size(), ' ') + "\r\n";
  };
  const struct {
    const char* name;
    std::string earlier;
    CivilTime later;  // the second write's present time
    bool in_place;
  } cases[] = {
      {"same length", std::string(kEarlier), {2024, 3, 10, 12, 1, 0}, true},
      {"a byte-order mark before it", "\xEF\xBB\xBF", {2024, 3, 10, 12, 1, 0}, true},
      {"a midnight time is shorter", std::string(kEarlier), {2024, 3, 11, 0, 0, 0}, false},
      {"ends on a page's last byte", log_with_line_at(4096 - 59), {2024, 3, 10, 12, 1, 0}, true},
      {"would cross a page boundary", log_with_line_at(4096 - 58), {2024, 3, 10, 12, 1, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewProcess();
    WriteBytes(log_path_, c.earlier);
    At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
    subWriteLog(LogWrite::kInPlaceWhenPossible);  // the first write appends
    const int replaced = platform_.replace_calls;
    const int overwritten = platform_.overwrite_calls;
    const int64_t later_ms =
        std::llround((ToDateTime(c.later) - ToDateTime({2024, 3, 10, 12, 0, 0})) * 86400) * 1000;
    At(c.later, 3 * kHour + later_ms);
    subWriteLog(LogWrite::kInPlaceWhenPossible);
    EXPECT_EQ(platform_.replace_calls - replaced, c.in_place ? 0 : 1);
    EXPECT_EQ(platform_.overwrite_calls - overwritten, c.in_place ? 1 : 0);
    EXPECT_EQ(Log(),
              c.earlier + SessionRecordText(ToDateTime({2024, 3, 10, 9, 0, 0}), ToDateTime(c.later),
                                            DurationText(3 * 3600 + later_ms / 1000)));
  }
}

TEST_F(SessionLogTest, OnlyItsOwnLastLineIsOverwrittenInPlace) {
  At({2024, 3, 10, 12, 0, 0}, 3 * kHour);
  subWriteLog(LogWrite::kInPlaceWhenPossible);
  // Someone edits the log: our line is no longer the last one.
  const std::string edited =
      Log() + "#2024-03-10 11:00:00#,#2024-03-10 11:30:00#,\"00:00:30:00\"\r\n";
  WriteBytes(log_path_, edited);
  At({2024, 3, 10, 12, 1, 0}, 3 * kHour + 60 * kSecond);
  const int overwritten = platform_.overwrite_calls;
  subWriteLog(LogWrite::kInPlaceWhenPossible);
  EXPECT_EQ(platform_.overwrite_calls, overwritten);
  EXPECT_EQ(Log(), edited + "#2024-03-10 09:00:00#,#2024-03-10 12:01:00#,\"00:03:01:00\"\r\n");

  // The exit always writes the whole log.
  At({2024, 3, 10, 12, 2, 0}, 3 * kHour + 120 * kSecond);
  // The whole write finds this boot's 12:01 line last and replaces it, still with no overwrite
  // call.
  subWriteLog(LogWrite::kWhole);
  EXPECT_EQ(platform_.overwrite_calls, overwritten);
  EXPECT_EQ(Log(), edited + "#2024-03-10 09:00:00#,#2024-03-10 12:02:00#,\"00:03:02:00\"\r\n");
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
// Both files sit elsewhere with owner-only read and write, reached through links; after a whole
// write, an in-place write and a settings write, each link still points there and the mode is
// unchanged.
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
  subWriteLog(LogWrite::kInPlaceWhenPossible);  // the line in place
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
  // ViewLog returns whatever the viewer reports, here the fixture's default, and hands it the log
  // path once; setting viewer_result to 0 shows the value is passed through.
  EXPECT_EQ(ViewLog(), 4242);
  EXPECT_EQ(platform_.viewed, std::vector<std::string>{log_path_});
  platform_.viewer_result = 0;
  EXPECT_EQ(ViewLog(), 0);
}

TEST_F(SessionLogTest, ClearLogDeletesTheLogOnly) {
  WriteBytes(log_path_, kEarlier);
  WriteBytes(PathOf("Kestrova.ini"), " 1 \r\n");
  subClearLog();
  EXPECT_FALSE(std::filesystem::exists(log_path_));
  EXPECT_TRUE(std::filesystem::exists(PathOf("Kestrova.ini")));
  // Clearing again with no log, or with a folder at the log's path, leaves everything as it is.
  subClearLog();  // no log: nothing happens, nothing is thrown
  std::filesystem::create_directory(log_path_);
  subClearLog();  // a folder by that name is not the log
  EXPECT_TRUE(std::filesystem::is_directory(log_path_));
}

}  // namespace
}  // namespace kestrova
