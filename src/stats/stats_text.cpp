// The statistics' sums by period, and their words.
#include "stats/stats_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "clock/duration_text.h"
#include "core/values.h"
#include "i18n/translate.h"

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

std::string PeriodHeader(int16_t days) {
  // The English says "days" whatever the count; a language may not.
  // TRANSLATORS: a block of statistics over the last {n} days.
  return Fill(TrN("Last {n} days:", "Last {n} days:", days), {{"n", std::to_string(days)}});
}

std::array<std::string, kLinesPerPeriod> PeriodLines(const PeriodSums& sums) {
  const std::optional<double> average = sums.average();
  // TRANSLATORS: a session is the time from one start of the computer to its
  // end; the total and the average are of the uptime, as days:hours:minutes:seconds.
  return {Tr("Sessions: ") + std::to_string(sums.sessions),
          Tr("Total: ") + StatsDurationText(sums.total),
          average ? Tr("Average: ") + StatsDurationText(*average) : ""};
}

std::string AwakeLine(const PeriodSums& sums) {
  if (sums.sessions <= 0) return "";
  const std::optional<double> awake = sums.awake_seconds();
  // TRANSLATORS: the time on and not asleep (suspended), or that it is not known.
  return Tr("Awake: ") + (awake ? StatsDurationText(*awake) : std::string(Tr("unknown")));
}

std::string AwakeTip(const PeriodSums& sums) {
  if (sums.sessions <= 0) return "";
  const std::optional<double> asleep = sums.asleep_seconds();
  if (!asleep) return Tr("No session of the period tells how long it was awake");
  // TRANSLATORS: the time suspended, as days:hours:minutes:seconds.
  std::string tip = Tr("Asleep: ") + StatsDurationText(*asleep);
  // The sums leave out the sessions that tell nothing: say so.
  if (sums.awake.sessions < sums.sessions) {
    // TRANSLATORS: continues "Asleep: 00:03:00:00": the time is the sum of
    // {known} sessions that tell it, out of {count}.
    tip += Fill(
        TrN(", of {known} of the {count} sessions", ", of {known} of the {count} sessions",
            sums.sessions),
        {{"known", std::to_string(sums.awake.sessions)}, {"count", std::to_string(sums.sessions)}});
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
