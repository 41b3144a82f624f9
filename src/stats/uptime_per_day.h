// Uptime per calendar day: how long the computer was up on each of the
// last days, from the session log's records and the running boot.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/date_time.h"

namespace kestrova {

// One day of the table.
struct DayUptime {
  DateTime date = 0;     // the day's midnight
  int32_t seconds = 0;   // up that day, 0 to 86400
  int32_t sessions = 0;  // sessions that were up some time that day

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
// Sessions that overlap are one boot logged twice (older logs could do
// that) and count once, as their union; so does a session that starts
// where another starts. Sessions that only touch stay two.
class UptimePerDay {
 public:
  // The table covers the `days` calendar days that end with the day of
  // `now` (today last); none when `days` is 0 or less.
  UptimePerDay(DateTime now, int days);

  // One session: its start and its uptime in seconds (less than 0 counts as 0).
  // Only the part inside the table is kept.
  void Add(DateTime start, int64_t seconds);

  // Every record of a log's text; a damaged line is skipped, as the
  // statistics scan skips it.
  void AddLogText(std::string_view log);

  // The record on one line of a log (without its line end), if it holds one.
  void AddLogLine(std::string_view line);

  // The table, oldest day first. Sorts the sessions gathered so far; more
  // may be added after it.
  std::vector<DayUptime> Days();

 private:
  int64_t first_second_ = 0;  // the first day's midnight, seconds on the wall-clock line
  int days_ = 0;
  // Sessions as [start, end) in seconds, cut to the table.
  std::vector<std::pair<int64_t, int64_t>> sessions_;
};

}  // namespace kestrova
