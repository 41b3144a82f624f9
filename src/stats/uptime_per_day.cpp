// Sessions split at local midnights, overlaps counted once.
#include "stats/uptime_per_day.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "files/session_log.h"
#include "stats/log_lines.h"

namespace kestrova {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Whole seconds since 1899-12-30 00:00 on the wall-clock line; the log's
// times are whole seconds, so this is exact for them.
int64_t WallSeconds(DateTime date_time) { return std::llround(date_time * kSecondsPerDay); }

}  // namespace

UptimePerDay::UptimePerDay(DateTime now, int days) : days_(std::max(days, 0)) {
  const int64_t today = FloorDivide(WallSeconds(now), kSecondsPerDay);
  first_second_ = (today - days_ + 1) * kSecondsPerDay;
}

void UptimePerDay::Add(DateTime start, int64_t seconds) {
  // A start too far off to count in seconds cannot reach the table.
  if (!std::isfinite(start) || std::fabs(start) > 1e9) return;
  const int64_t begin = WallSeconds(start);
  const int64_t end = begin + std::max<int64_t>(seconds, 0);
  const int64_t table_end = first_second_ + days_ * kSecondsPerDay;
  const bool inside = begin == end ? begin >= first_second_ && begin < table_end
                                   : end > first_second_ && begin < table_end;
  if (!inside) return;
  sessions_.emplace_back(std::max(begin, first_second_), std::min(end, table_end));
}

void UptimePerDay::AddLogText(std::string_view log) {
  // Cut into lines as the scan cuts them, so both read the same records.
  LogLines lines([this](std::string_view line) {
    AddLogLine(line);
    return true;
  });
  lines.Add(log);
  lines.Finish();
}

void UptimePerDay::AddLogLine(std::string_view line) {
  if (const std::optional<SessionRecord> record = ReadSessionRecord(line, LastSeen::kChecked)) {
    Add(record->start, record->seconds);
  }
}

std::vector<DayUptime> UptimePerDay::Days() {
  std::vector<DayUptime> days(days_);
  for (int i = 0; i < days_; ++i) {
    days[i].date = static_cast<double>(first_second_ / kSecondsPerDay + i);
  }
  // Adds one whole session (a union of overlapping records) to its days.
  const auto add = [&](int64_t begin, int64_t end) {
    const int64_t first_day = (begin - first_second_) / kSecondsPerDay;
    if (begin == end) {
      ++days[first_day].sessions;
      return;
    }
    const int64_t last_day = (end - 1 - first_second_) / kSecondsPerDay;
    for (int64_t day = first_day; day <= last_day; ++day) {
      const int64_t day_begin = first_second_ + day * kSecondsPerDay;
      const int64_t up = std::min(end, day_begin + kSecondsPerDay) - std::max(begin, day_begin);
      days[day].seconds += static_cast<int32_t>(up);
      ++days[day].sessions;
    }
  };

  // Sorted in place: a full log's sessions are half a megabyte to copy.
  std::sort(sessions_.begin(), sessions_.end());
  std::optional<std::pair<int64_t, int64_t>> current;
  for (const auto& [begin, end] : sessions_) {
    if (current && (begin < current->second || begin == current->first)) {
      current->second = std::max(current->second, end);
      continue;
    }
    if (current) add(current->first, current->second);
    current.emplace(begin, end);
  }
  if (current) add(current->first, current->second);
  return days;
}

}  // namespace kestrova
