// --stats: the statistics on the command line, without a display.
#pragma once

#include <string>

#include "stats/stats_report.h"

namespace kestrova {

// The usage lines of the switch, for the program's usage text.
std::string StatsUsage();

// Prints the statistics of the program's log (or of the log at `log_path`
// when it is not empty) with the report periods of the program's settings
// file, as the statistics window computes them, and for kJson and kCsv the
// uptime per day of the long period, the running boot counted up to now.
// Appends what it has to say to `out` and `err`. Returns the exit status:
// 0 when printed (a missing program log reads as an empty one); 1 when the
// log cannot be read, or a log named by `log_path` does not exist.
int RunStats(StatsFormat format, const std::string& log_path, std::string& out, std::string& err);

}  // namespace kestrova
