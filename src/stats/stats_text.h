// The statistics' one model: the three periods as an array of sums, and
// the words and figures every view of them (the window, --stats) uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/log_scan.h"

namespace kestrova {

// The sums of one period: the short or long report period, or the whole log.
struct PeriodSums {
  const char* key;  // its name for scripts: "short", "long", "all"
  int16_t days;     // the period's length; the whole log's oldest age
  int64_t sessions;
  double total;     // seconds
  AwakeSums awake;  // of the sessions whose split is known

  // In double precision, as the window divides; none without sessions.
  std::optional<double> average() const;
  // The sums of the known splits; none when no session's split is known.
  std::optional<double> awake_seconds() const;
  std::optional<double> asleep_seconds() const;
};

// The short period, the long one and the whole log, in the window's order.
using PeriodSumsArray = std::array<PeriodSums, 3>;
PeriodSumsArray PeriodSumsOf(const PeriodTotals& totals, const std::array<int16_t, 2>& periods);

// "Last 7 days:", a period's header.
std::string PeriodHeader(int16_t days);

// How many lines a period's block has under its header.
inline constexpr int kLinesPerPeriod = 3;

// The lines under a period's header, as the window shows them: a line that
// has no figure (the average without sessions) is empty.
std::array<std::string, kLinesPerPeriod> PeriodLines(const PeriodSums& sums);

// A period's awake time as the window shows it beside the total: empty
// without sessions, "unknown" when no session's split is known; and its
// tooltip, the asleep time and how many sessions the two cover.
std::string AwakeLine(const PeriodSums& sums);
std::string AwakeTip(const PeriodSums& sums);

// A period's figures for scripts, in their order: name and value, or no
// value (the average without sessions, the awake and asleep time when no
// session's split is known).
struct PeriodFigure {
  const char* name;
  std::optional<double> value;
};
std::vector<PeriodFigure> PeriodFigures(const PeriodSums& sums);

// Duration text for any whole or fractional count of seconds that is not
// negative: DurationText where it can, and for 2^31 seconds and more (a sum
// of many long sessions) the same DD:HH:MM:SS form with a wider days field.
std::string StatsDurationText(double seconds);

}  // namespace kestrova
