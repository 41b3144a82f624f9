// The statistics window's figures and the uptime per day, gathered without
// a window and written as text for people (the window's own captions) or
// for scripts (JSON, CSV).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/settings_file.h"
#include "stats/log_scan.h"
#include "stats/uptime_per_day.h"

namespace kestrova {

// The statistics window's design values of the two period boxes.
inline constexpr int16_t kDesignShortDays = 7;
inline constexpr int16_t kDesignLongDays = 30;

// The short and long report periods that start-up leaves in force after
// applying `settings`: the file's two periods when start-up gets that far
// (every line read, the two check boxes 0 or 1, both periods within 16
// bits, rounded halves to even), else the boxes' design values, which the
// windows made at start-up have already taken.
std::array<int16_t, 2> PeriodsInForce(const SettingsReading& settings);

// One run's figures.
struct StatsReport {
  std::array<int16_t, 2> periods{kDesignShortDays, kDesignLongDays};
  PeriodTotals totals;
  std::vector<DayUptime> days;  // the long period's days, oldest first
};

enum class StatsFormat { kPlain, kJson, kCsv };

// The report as text, each line ending in a line feed. kPlain: the three
// blocks as the statistics window words them (no average line when a
// block has no sessions); kJson and kCsv: the same figures and the days.
std::string StatsReportText(const StatsReport& report, StatsFormat format);

}  // namespace kestrova
