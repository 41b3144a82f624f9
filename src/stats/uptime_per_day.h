// Uptime per calendar day: how long the computer was up on each of the
// last days, from the session log's records and the running boot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/date_time.h"
#include "stats/awake_by_start.h"

namespace kestrova {

// One day of the table.
struct DayUptime {
  DateTime date = 0;     // the day's midnight
  int32_t seconds = 0;   // up that day, 0 to 86400
  int32_t sessions = 0;  // sessions that were up some time that day
  // The day's share of the awake and asleep time of its sessions whose
  // split is known, `awake_sessions` of them; unknown when none is. Their
  // sum is at most `seconds`.
  std::optional<int32_t> awake_seconds{};
  std::optional<int32_t> asleep_seconds{};
  int32_t awake_sessions = 0;

  friend bool operator==(const DayUptime&, const DayUptime&) = default;
};

// Gathers sessions, then splits them into days.
//
// Times are placed on the log's own line of local wall-clock times, the
// one DateTime counts on, where every day from midnight to midnight is 24
// hours. A session covers its start to its start plus its uptime (the last
// seen time only tells when the line was written). Across a daylight-saving
// change the log's start stays the wall time of the boot and the uptime the
// real time since, so on this line the part after the change is shifted by
// the hour the clock jumped: a day of 23 or 25 wall-clock hours holds at
// most 24 hours of uptime, like every other day, and no second of a session
// is lost or counted twice; the days add up to the sessions' uptime.
//
// A session is a record of the log, as the statistics count them: a day
// counts every record that was up some time in it (one of no uptime, the
// day it started), records whose times overlap included, and the hours of
// overlapping records once, as their union. The running boot continues its
// own record: the two are one session.
//
// A record whose awake and asleep time are known gives each of its days a
// share of both in proportion to its uptime there: the record tells how
// long it slept, not when, and a spread in proportion never puts more sleep
// in a day than the day was up.
class UptimePerDay {
 public:
  // The table covers the `days` calendar days that end with the day of
  // `now` (today last); none when `days` is 0 or less. The records of a
  // log's lines find their split in `awake` unless it is null; it must
  // outlive this.
  UptimePerDay(DateTime now, int days, const AwakeByStart* awake = nullptr);

  // One record: its start, its uptime in seconds (less than 0 counts as
  // 0) and, when known, its awake and asleep time. Only what reaches into
  // the table is kept.
  void Add(DateTime start, int64_t seconds, std::optional<AwakeSplit> split = std::nullopt);

  // The boot running now, up to now, whether or not its record is in the
  // log yet: on the days a record of it covers, it is that record's
  // session; on the others, a session of its own. A record of it has a
  // start within SameSession of `start` or of `recorded_start`, the start
  // its record was written with when that is known (the clock may have
  // been stepped since).
  void AddRunningBoot(DateTime start, int64_t seconds,
                      std::optional<DateTime> recorded_start = std::nullopt);

  // Every record of a log's text; a damaged line is skipped, as the
  // statistics scan skips it.
  void AddLogText(std::string_view log);

  // The record on one line of a log (without its line end), if it holds one.
  void AddLogLine(std::string_view line);

  // The table, oldest day first. Sorts the records gathered so far; more
  // may be added after it.
  std::vector<DayUptime> Days();

 private:
  using Span = std::pair<int64_t, int64_t>;  // [start, end) in seconds on the wall-clock line

  // 24 bytes a record in the table.
  struct Record {
    Span span;           // uncut: a start stays comparable with the running boot's
    int32_t awake = -1;  // -1: the split is unknown
    int32_t asleep = -1;
  };

  // The session's span when some of it lies inside the table.
  std::optional<Span> SpanInTable(DateTime start, int64_t seconds) const;

  // Each day's share of the known splits into `days`.
  void ShareSplits(std::vector<DayUptime>& days) const;

  int64_t first_second_ = 0;  // the first day's midnight, seconds on the wall-clock line
  int days_ = 0;
  const AwakeByStart* awake_;
  std::vector<Record> records_;
  std::optional<Span> running_;
  std::optional<int64_t> running_recorded_start_;  // seconds on the wall-clock line
};

}  // namespace kestrova
