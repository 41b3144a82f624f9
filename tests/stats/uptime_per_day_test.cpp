// Uptime per day: sessions split at local midnights, the hours of overlapping
// records counted once and each record as a session, the running boot, the
// table's edges, daylight-saving days, and the records of a log's text.

#include "stats/uptime_per_day.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/values.h"

namespace kestrova {

void PrintTo(const DayUptime& day, std::ostream* os) {
  *os << "{" << DateTimeLiteral(day.date) << " " << day.seconds << " s, " << day.sessions
      << " sessions";
  if (day.awake_seconds) *os << ", awake " << *day.awake_seconds;
  if (day.asleep_seconds) *os << ", asleep " << *day.asleep_seconds;
  *os << ", " << day.awake_sessions << " told}";
}

namespace {

DateTime At(std::string_view literal) { return ParseDateTimeLiteral(literal); }

constexpr int64_t kHour = 3600;
constexpr int32_t kDay = 86400;

struct Session {
  const char* start;
  int64_t seconds;
};

// Seconds and sessions of each day, oldest first.
struct Expected {
  int32_t seconds;
  int32_t sessions;
};

std::vector<DayUptime> Table(DateTime first_day, const std::vector<Expected>& expected) {
  std::vector<DayUptime> days;
  for (size_t i = 0; i < expected.size(); ++i) {
    days.push_back({first_day + static_cast<double>(i), expected[i].seconds, expected[i].sessions});
  }
  return days;
}

TEST(UptimePerDayTest, SplitsSessionsIntoTheDaysOfTheTable) {
  struct Case {
    const char* what;
    std::vector<Session> sessions;
    std::vector<Expected> days;            // 2026-03-25 to 2026-03-31, now is 2026-03-31 12:00
    Session running = {nullptr, 0};        // the boot running now, if given
    const char* recorded_start = nullptr;  // the start its record was written with, if known
  };
  const Case cases[] = {
      {"no sessions: every day empty",
       {},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"within one day",
       {{"2026-03-26 08:00:00", 2 * kHour}},
       {{0, 0}, {7200, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"across midnight: both days count it",
       {{"2026-03-25 22:00:00", 4 * kHour}},
       {{7200, 1}, {7200, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"ending at midnight: the next day has none of it",
       {{"2026-03-25 22:00:00", 2 * kHour}},
       {{7200, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // Europe's clocks go forward at 02:00 on 29 March: a 30-hour session
      // from 22:00 on the 28th ends at 04:00 on the 30th on the log's line
      // (05:00 on the wall clock). The short day holds 24 hours, no more.
      {"across the 23-hour day",
       {{"2026-03-28 22:00:00", 30 * kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {7200, 1}, {kDay, 1}, {14400, 1}, {0, 0}}},
      {"a record longer than the table, up to now",
       {{"2025-12-01 00:00:00", int64_t{120} * kDay + 12 * kHour}},
       {{kDay, 1}, {kDay, 1}, {kDay, 1}, {kDay, 1}, {kDay, 1}, {kDay, 1}, {43200, 1}}},
      {"ending just inside the table",
       {{"2026-03-24 20:00:00", 4 * kHour + 1}},
       {{1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"before the table, or after it",
       {{"2026-03-24 20:00:00", 4 * kHour}, {"2026-04-01 00:00:00", kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // A session is a record, as the statistics count them; records whose
      // times overlap each count on their days, and their hours count once.
      {"the same start twice: two records, their hours once",
       {{"2026-03-27 08:00:00", kHour}, {"2026-03-27 08:00:00", 3 * kHour}},
       {{0, 0}, {0, 0}, {10800, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"overlapping records each count, in any order",
       {{"2026-03-27 09:00:00", 2 * kHour},
        {"2026-03-26 23:00:00", 2 * kHour},
        {"2026-03-27 08:00:00", 2 * kHour}},
       {{0, 0}, {3600, 1}, {3600 + 3 * kHour, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"a record inside a longer one across midnight",
       {{"2026-03-27 22:00:00", 6 * kHour}, {"2026-03-28 01:00:00", kHour}},
       {{0, 0}, {0, 0}, {7200, 1}, {14400, 2}, {0, 0}, {0, 0}, {0, 0}}},
      {"sessions that only touch are two",
       {{"2026-03-27 08:00:00", kHour}, {"2026-03-27 09:00:00", kHour}},
       {{0, 0}, {0, 0}, {7200, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"no uptime: a session of no seconds; a negative uptime is none",
       {{"2026-03-30 10:00:00", 0}, {"2026-03-30 11:00:00", -5}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 2}, {0, 0}}},
      // The running boot, up to now: it continues its own record, written a
      // while ago with a start a second or two off, and is one session with
      // it; without a record it is a session of its own.
      {"the running boot and its older record",
       {{"2026-03-31 10:00:00", kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7200, 1}},
       {"2026-03-31 10:00:02", 2 * kHour - 2}},
      {"the running boot past midnight, its record not yet",
       {{"2026-03-30 20:00:00", 4 * kHour - 60}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {4 * 3600, 1}, {12 * 3600, 1}},
       {"2026-03-30 20:00:00", 16 * kHour}},
      {"the running boot without a record",
       {{"2026-03-31 08:00:00", kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3 * 3600, 2}},
       {"2026-03-31 10:00:00", 2 * kHour}},
      {"the running boot after a clock step, with the start of its record",
       {{"2026-03-31 10:00:00", kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7200, 1}},
       {"2026-03-31 10:00:40", 2 * kHour - 40},
       "2026-03-31 10:00:00"},
      {"another boot's record overlapping the running boot",
       {{"2026-03-31 10:30:00", kHour}},
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7200, 2}},
       {"2026-03-31 10:00:00", 2 * kHour}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UptimePerDay per_day(At("2026-03-31 12:00:00"), 7);
    for (const Session& session : c.sessions) per_day.Add(At(session.start), session.seconds);
    if (c.running.start != nullptr) {
      std::optional<DateTime> recorded_start;
      if (c.recorded_start != nullptr) recorded_start = At(c.recorded_start);
      per_day.AddRunningBoot(At(c.running.start), c.running.seconds, recorded_start);
    }
    EXPECT_EQ(per_day.Days(), Table(At("2026-03-25"), c.days));
  }
}

TEST(UptimePerDayTest, TheLongDayHoldsTwentyFourHoursAndNoSecondIsLost) {
  // Clocks go back at 03:00 on 25 October: 40 hours from 20:00 on the 24th
  // end at 12:00 on the 26th on the log's line (11:00 on the wall clock).
  UptimePerDay per_day(At("2026-10-26 18:00:00"), 3);
  per_day.Add(At("2026-10-24 20:00:00"), 40 * kHour);
  EXPECT_EQ(per_day.Days(), Table(At("2026-10-24"), {{4 * 3600, 1}, {kDay, 1}, {12 * 3600, 1}}));
}

TEST(UptimePerDayTest, TheTableEndsWithTheDayOfNow) {
  struct Case {
    const char* now;
    int days;
    const char* first_day;  // null: no days
  };
  const Case cases[] = {
      {"2026-03-31 00:00:00", 1, "2026-03-31"},  {"2026-03-31 23:59:59", 2, "2026-03-30"},
      {"2026-03-01 08:00:00", 30, "2026-01-31"}, {"2026-03-31 12:00:00", 0, nullptr},
      {"2026-03-31 12:00:00", -5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.now) + " " + std::to_string(c.days));
    const std::vector<DayUptime> days = UptimePerDay(At(c.now), c.days).Days();
    if (c.first_day == nullptr) {
      EXPECT_TRUE(days.empty());
      continue;
    }
    ASSERT_EQ(days.size(), static_cast<size_t>(c.days));
    EXPECT_EQ(days.front().date, At(c.first_day));
    EXPECT_EQ(days.back().date, At(c.first_day) + c.days - 1);
  }
}

TEST(UptimePerDayTest, ReadsEveryRecordOfALogAndSkipsDamagedLines) {
  const std::string log =
      "\xEF\xBB\xBF#2026-03-29 08:00:00#,#2026-03-29 09:00:00#,\"00:01:00:00\"\r\n"
      "#2026-03-29 10:00:00#,#2026-03-29 11:00:00#,\"01:xx:00:00\"\r\n"  // not a duration
      "#2026-03-29 12:00:00#,\"00:05:00:00\"\r\n"                        // a field missing
      "#2026-03-31 10:00:00#,#2026-03-31 10:00:00#,\"-1:00:00:00\"\r\n"  // negative
      "garbage\n"
      "   \r\n"
      // Past 99 days, an old session reaches into the table.
      "#2025-12-01#,#2026-03-30 06:00:00#,\"119:06:00:00\"\n"
      "#2026-03-31 09:00:00#,#2026-03-31 09:30:00#,\"00:00:30:00\"";  // no line end
  UptimePerDay per_day(At("2026-03-31 12:00:00"), 3);
  per_day.AddLogText(log);
  // The 29th holds the hour and the old session, two records.
  EXPECT_EQ(per_day.Days(), Table(At("2026-03-29"), {{kDay, 2}, {6 * 3600, 1}, {1800, 1}}));
}

TEST(UptimePerDayTest, EachDayTakesItsShareOfTheToldAwakeAndAsleepTime) {
  struct Told {
    const char* start;
    int64_t seconds;
    std::optional<AwakeSplit> split;
  };
  // A day's figures; -1: not known.
  struct Day {
    int32_t seconds, sessions, awake, asleep, told;
  };
  constexpr Day kEmpty{0, 0, -1, -1, 0};
  struct Case {
    const char* what;
    std::vector<Told> records;
    std::vector<Day> days;           // 2026-03-25 to 2026-03-27, now is 2026-03-27 12:00
    Session running = {nullptr, 0};  // the boot running now, if given
  };
  const Case cases[] = {
      {"nothing told: not known, not 0",
       {{"2026-03-26 08:00:00", 2 * kHour, std::nullopt}},
       {kEmpty, {7200, 1, -1, -1, 0}, kEmpty}},
      {"within one day",
       {{"2026-03-26 08:00:00", 2 * kHour, AwakeSplit{5400, 1800}}},
       {kEmpty, {7200, 1, 5400, 1800, 1}, kEmpty}},
      {"across midnight: in proportion to the uptime on each day",
       {{"2026-03-25 22:00:00", 4 * kHour, AwakeSplit{3 * kHour, kHour}}},
       {{7200, 1, 5400, 1800, 1}, {7200, 1, 5400, 1800, 1}, kEmpty}},
      {"from before the table: the share of the days inside it",
       {{"2026-03-24 12:00:00", 48 * kHour, AwakeSplit{24 * kHour, 24 * kHour}}},
       {{kDay, 1, 43200, 43200, 1}, {43200, 1, 21600, 21600, 1}, kEmpty}},
      {"rounded so that the days add up to the boot's time",
       {{"2026-03-25 00:00:00", 3 * kDay, AwakeSplit{3 * kDay - 1, 1}}},
       {{kDay, 1, kDay, 0, 1}, {kDay, 1, kDay - 1, 1, 1}, {kDay, 1, kDay, 0, 1}}},
      {"one of two sessions told: the day's known part",
       {{"2026-03-26 08:00:00", kHour, AwakeSplit{3000, 600}},
        {"2026-03-26 12:00:00", kHour, std::nullopt}},
       {kEmpty, {7200, 2, 3000, 600, 1}, kEmpty}},
      {"overlapping records: never more than the day was up",
       {{"2026-03-26 08:00:00", 2 * kHour, AwakeSplit{5400, 1800}},
        {"2026-03-26 08:00:00", 2 * kHour, AwakeSplit{5400, 1800}}},
       {kEmpty, {7200, 2, 3600, 3600, 2}, kEmpty}},
      {"told, of no uptime: known, nothing to share",
       {{"2026-03-26 08:00:00", 0, AwakeSplit{0, 0}}},
       {kEmpty, {0, 1, 0, 0, 1}, kEmpty}},
      // The running boot's time past its record tells nothing of sleep.
      {"the running boot past its told record",
       {{"2026-03-26 20:00:00", 4 * kHour, AwakeSplit{12000, 2400}}},
       {kEmpty, {14400, 1, 12000, 2400, 1}, {43200, 1, -1, -1, 0}},
       {"2026-03-26 20:00:00", 16 * kHour}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UptimePerDay per_day(At("2026-03-27 12:00:00"), 3);
    for (const Told& record : c.records)
      per_day.Add(At(record.start), record.seconds, record.split);
    if (c.running.start != nullptr) per_day.AddRunningBoot(At(c.running.start), c.running.seconds);
    std::vector<DayUptime> expected;
    for (size_t i = 0; i < c.days.size(); ++i) {
      const Day& day = c.days[i];
      DayUptime table_day{At("2026-03-25") + static_cast<double>(i), day.seconds, day.sessions};
      if (day.awake >= 0) table_day.awake_seconds = day.awake;
      if (day.asleep >= 0) table_day.asleep_seconds = day.asleep;
      table_day.awake_sessions = day.told;
      expected.push_back(table_day);
    }
    EXPECT_EQ(per_day.Days(), expected);
  }
}

TEST(UptimePerDayTest, ALogsRecordsFindTheirSplitByTheirStart) {
  AwakeByStart awake;
  BootFacts facts;
  facts.awake_seconds = 3000;
  facts.asleep_seconds = 600;
  awake.Add(At("2026-03-26 08:00:00"), facts);
  awake.Finish();
  UptimePerDay per_day(At("2026-03-27 12:00:00"), 3, &awake);
  per_day.AddLogText(
      "#2026-03-26 08:00:00#,#2026-03-26 09:00:00#,\"00:01:00:00\"\r\n"
      "#2026-03-26 08:00:01#,#2026-03-26 09:00:00#,\"00:01:00:00\"\r\n");  // another start
  const DayUptime day = per_day.Days()[1];
  EXPECT_EQ(day.sessions, 2);
  EXPECT_EQ(day.awake_sessions, 1);
  EXPECT_EQ(day.awake_seconds, 3000);
  EXPECT_EQ(day.asleep_seconds, 600);
}

}  // namespace
}  // namespace kestrova
