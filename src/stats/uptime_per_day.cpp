// Records split at local midnights: each a session on its days, the hours
// of overlapping ones counted once.
#include "stats/uptime_per_day.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

UptimePerDay::UptimePerDay(DateTime now, int days, const AwakeByStart* awake)
    : days_(std::max(days, 0)), awake_(awake) {
  const int64_t today = FloorDivide(WallSeconds(now), kSecondsPerDay);
  first_second_ = (today - days_ + 1) * kSecondsPerDay;
}

std::optional<UptimePerDay::Span> UptimePerDay::SpanInTable(DateTime start, int64_t seconds) const {
  // A start too far off to count in seconds cannot reach the table.
  if (!std::isfinite(start) || std::fabs(start) > 1e9) return std::nullopt;
  const int64_t begin = WallSeconds(start);
  const int64_t end = begin + std::max<int64_t>(seconds, 0);
  const int64_t table_end = first_second_ + days_ * kSecondsPerDay;
  const bool inside = begin == end ? begin >= first_second_ && begin < table_end
                                   : end > first_second_ && begin < table_end;
  if (!inside) return std::nullopt;
  return Span{begin, end};
}

void UptimePerDay::Add(DateTime start, int64_t seconds, std::optional<AwakeSplit> split) {
  const std::optional<Span> span = SpanInTable(start, seconds);
  if (!span) return;
  Record record{*span};
  // A part beyond 32 bits cannot belong to a record, whose uptime fits them.
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (split && split->awake >= 0 && split->asleep >= 0 && split->awake <= kMost &&
      split->asleep <= kMost) {
    record.awake = static_cast<int32_t>(split->awake);
    record.asleep = static_cast<int32_t>(split->asleep);
  }
  records_.push_back(record);
}

void UptimePerDay::AddRunningBoot(DateTime start, int64_t seconds,
                                  std::optional<DateTime> recorded_start) {
  running_ = SpanInTable(start, seconds);
  running_recorded_start_.reset();
  if (recorded_start && std::isfinite(*recorded_start) && std::fabs(*recorded_start) <= 1e9) {
    running_recorded_start_ = WallSeconds(*recorded_start);
  }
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
    Add(record->start, record->seconds,
        awake_ != nullptr ? awake_->Find(record->start, record->seconds) : std::nullopt);
  }
}

std::vector<DayUptime> UptimePerDay::Days() {
  std::vector<DayUptime> days(days_);
  for (int i = 0; i < days_; ++i) {
    days[i].date = static_cast<double>(first_second_ / kSecondsPerDay + i);
  }
  const int64_t table_end = first_second_ + days_ * kSecondsPerDay;
  const auto cut = [&](const Span& span) {
    return Span{std::max(span.first, first_second_), std::min(span.second, table_end)};
  };
  // The table's days a span was up in, first and last; a span of no
  // seconds, the day it started.
  const auto day_range = [&](const Span& span) {
    const auto [begin, end] = cut(span);
    const int64_t first = (begin - first_second_) / kSecondsPerDay;
    const int64_t last = begin == end ? first : (end - 1 - first_second_) / kSecondsPerDay;
    return std::pair<int64_t, int64_t>{first, last};
  };

  // Sessions: every record on each of its days.
  for (const Record& record : records_) {
    const auto [first, last] = day_range(record.span);
    for (int64_t day = first; day <= last; ++day) ++days[day].sessions;
  }
  // The running boot on the days no record of it covers.
  if (running_) {
    std::vector<bool> recorded(days_, false);
    const auto same_session = [](int64_t a, int64_t b) {
      return SameSession(a / double{kSecondsPerDay}, b / double{kSecondsPerDay});
    };
    for (const Record& record : records_) {
      const int64_t start = record.span.first;
      if (!same_session(start, running_->first) &&
          !(running_recorded_start_ && same_session(start, *running_recorded_start_))) {
        continue;
      }
      const auto [first, last] = day_range(record.span);
      for (int64_t day = first; day <= last; ++day) recorded[day] = true;
    }
    const auto [first, last] = day_range(*running_);
    for (int64_t day = first; day <= last; ++day) {
      if (!recorded[day]) ++days[day].sessions;
    }
  }

  // Hours: the union of every span, each second once.
  const auto add_seconds = [&](const Span& span) {
    const auto [begin, end] = span;
    if (begin == end) return;
    const auto [first, last] = day_range(span);
    for (int64_t day = first; day <= last; ++day) {
      const int64_t day_begin = first_second_ + day * kSecondsPerDay;
      const int64_t up = std::min(end, day_begin + kSecondsPerDay) - std::max(begin, day_begin);
      days[day].seconds += static_cast<int32_t>(up);
    }
  };
  // Sorted in place: a full log's records are half a megabyte to copy.
  std::sort(records_.begin(), records_.end(),
            [](const Record& a, const Record& b) { return a.span < b.span; });
  std::optional<Span> current;
  const auto take = [&](const Span& uncut) {
    const Span span = cut(uncut);
    if (current && span.first <= current->second) {
      current->second = std::max(current->second, span.second);
      return;
    }
    if (current) add_seconds(*current);
    current = span;
  };
  bool running_taken = !running_;
  for (const Record& record : records_) {
    if (!running_taken && *running_ < record.span) {
      take(*running_);
      running_taken = true;
    }
    take(record.span);
  }
  if (!running_taken) take(*running_);
  if (current) add_seconds(*current);
  ShareSplits(days);
  return days;
}

void UptimePerDay::ShareSplits(std::vector<DayUptime>& days) const {
  const int64_t table_end = first_second_ + days_ * kSecondsPerDay;
  std::vector<int64_t> awake(days_, 0);
  std::vector<int64_t> asleep(days_, 0);
  for (const Record& record : records_) {
    if (record.awake < 0) continue;
    // Plain names, not a structured binding: the lambda below captures them.
    const int64_t begin = record.span.first;
    const int64_t end = record.span.second;
    const int64_t uptime = end - begin;
    // How much of `part` lies before `at`: rounded once per edge, so the
    // shares of a record's days add up to its part.
    const auto before = [&](int64_t part, int64_t at) {
      return uptime == 0 ? 0 : (part * (at - begin) + uptime / 2) / uptime;
    };
    const int64_t from = std::max(begin, first_second_);
    const int64_t to = std::min(end, table_end);
    const int64_t first = (from - first_second_) / kSecondsPerDay;
    const int64_t last = from == to ? first : (to - 1 - first_second_) / kSecondsPerDay;
    for (int64_t day = first; day <= last; ++day) {
      const int64_t day_begin = std::max(from, first_second_ + day * kSecondsPerDay);
      const int64_t day_end = std::min(to, first_second_ + (day + 1) * kSecondsPerDay);
      awake[day] += before(record.awake, day_end) - before(record.awake, day_begin);
      asleep[day] += before(record.asleep, day_end) - before(record.asleep, day_begin);
      ++days[day].awake_sessions;
    }
  }
  for (int day = 0; day < days_; ++day) {
    DayUptime& table_day = days[day];
    if (table_day.awake_sessions == 0) continue;
    // Overlapping records count their seconds once but their parts each:
    // the day's parts never add up to more than it was up.
    const int64_t up = table_day.seconds;
    const int64_t day_asleep = std::min(asleep[day], up);
    table_day.asleep_seconds = static_cast<int32_t>(day_asleep);
    table_day.awake_seconds = static_cast<int32_t>(std::min(awake[day], up - day_asleep));
  }
}

}  // namespace kestrova
