// The statistics' sums by period, and their words.
#include "stats/stats_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "clock/duration_text.h"
#include "core/values.h"

namespace kestrova {

std::optional<double> PeriodSums::average() const {
  if (sessions <= 0) return std::nullopt;
  return total / static_cast<double>(sessions);
}

std::optional<double> PeriodSums::awake_seconds() const {
  if (awake.sessions <= 0) return std::nullopt;
  return awake.awake;
}

std::optional<double> PeriodSums::asleep_seconds() const {
  if (awake.sessions <= 0) return std::nullopt;
  return awake.asleep;
}

PeriodSumsArray PeriodSumsOf(const PeriodTotals& totals, const std::array<int16_t, 2>& periods) {
  return {{{"short", periods[0], totals.short_count, totals.short_total, totals.short_awake},
           {"long", periods[1], totals.long_count, totals.long_total, totals.long_awake},
           {"all", totals.oldest_age, totals.all_count, totals.all_total, totals.all_awake}}};
}

std::string PeriodHeader(int16_t days) { return "Last " + std::to_string(days) + " days:"; }

std::array<std::string, kLinesPerPeriod> PeriodLines(const PeriodSums& sums) {
  const std::optional<double> average = sums.average();
  return {"Sessions: " + std::to_string(sums.sessions), "Total: " + StatsDurationText(sums.total),
          average ? "Average: " + StatsDurationText(*average) : ""};
}

std::string AwakeLine(const PeriodSums& sums) {
  if (sums.sessions <= 0) return "";
  const std::optional<double> awake = sums.awake_seconds();
  return "Awake: " + (awake ? StatsDurationText(*awake) : std::string("unknown"));
}

std::string AwakeTip(const PeriodSums& sums) {
  if (sums.sessions <= 0) return "";
  const std::optional<double> asleep = sums.asleep_seconds();
  if (!asleep) return "No session of the period tells how long it was awake";
  std::string tip = "Asleep: " + StatsDurationText(*asleep);
  // The sums leave out the sessions that tell nothing: say so.
  if (sums.awake.sessions < sums.sessions) {
    tip += ", of " + std::to_string(sums.awake.sessions) + " of the " +
           std::to_string(sums.sessions) + " sessions";
  }
  return tip;
}

std::vector<PeriodFigure> PeriodFigures(const PeriodSums& sums) {
  // New figures go after the others, so scripts that read by place work on.
  return {{"days", sums.days},
          {"sessions", static_cast<double>(sums.sessions)},
          {"total_seconds", sums.total},
          {"average_seconds", sums.average()},
          {"awake_seconds", sums.awake_seconds()},
          {"asleep_seconds", sums.asleep_seconds()},
          {"awake_sessions", static_cast<double>(sums.awake.sessions)}};
}

std::string StatsDurationText(double seconds) {
  try {
    return DurationText(seconds);
  } catch (const OverflowError&) {
    // Only a total gets here (an average never exceeds the longest session,
    // which fits), and totals are whole seconds: days, hours, minutes and
    // seconds are plain quotients and remainders.
  }
  if (!std::isfinite(seconds) || seconds >= 9e18) return "--";
  const int64_t whole = static_cast<int64_t>(std::floor(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02d:%02d:%02d", whole / 86400,
                static_cast<int>(whole / 3600 % 24), static_cast<int>(whole / 60 % 60),
                static_cast<int>(whole % 60));
  return text;
}

}  // namespace kestrova
