// The statistics window's chart of the uptime per day: one bar a day, today
// at the right, hours on the axis, the day and its figures in each bar's
// tooltip and the whole in words.
#pragma once

#include <string>
#include <vector>

#include "core/date_time.h"
#include "gui/gui.h"
#include "stats/uptime_per_day.h"

namespace kestrova {

// "Tue 8 Dec": the day of `date` in words.
std::string DayName(DateTime date);

// "9 h 41 min", "41 min": whole minutes, rounded down, of `seconds`.
std::string HoursAndMinutes(int64_t seconds);

// The chart of `days`, oldest first: every seventh day back from the last
// labelled with its date (the layout leaves out what has no room).
gui::Chart DaysChart(const std::vector<DayUptime>& days);

}  // namespace kestrova
