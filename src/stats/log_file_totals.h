// The session log file's totals and average: the file read in parts
// through the scan of log text (log_scan.h).
#pragma once

#include <string>

#include "stats/log_scan.h"

namespace kestrova {

// Adds the log file's records into `totals` with the report periods and the
// present time, as LogScan, reading the file a part at a time; a missing log
// adds nothing.
void subScanLog(PeriodTotals& totals);

// Average uptime of all logged sessions as duration text, or "--".
std::string AverageUpTimeText();

}  // namespace kestrova
