// The session log file's totals and average: the file read in parts
// through the scan of log text (log_scan.h).
#pragma once

#include <string>
#include <vector>

#include "files/file_text.h"
#include "stats/log_scan.h"
#include "stats/uptime_per_day.h"

namespace kestrova {

// Adds the log file's records into `totals` with the report periods and the
// present time, as LogScan, reading the file a part at a time; a missing log
// adds nothing.
void subScanLog(PeriodTotals& totals);

// subScanLog and LogFileDays(`days`) from one read of the log, for a window
// that shows both.
std::vector<DayUptime> ScanLogWithDays(PeriodTotals& totals, int days);

// Reads the log file at `path` a part at a time into `scan` and `per_day`
// (either may be null). A read that fails on the way leaves its cut line
// unread; what was read before stands.
FileRead ReadLogFile(const std::string& path, LogScan* scan, UptimePerDay* per_day);

// How many times ReadLogFile has read a log since the process started: how
// tests tell that one read served several figures.
int LogReadsForTesting();

// Adds the running boot, up to now, whether or not its record is in the log
// yet: with a record of it, older or not, it is one session. Its record is
// known by its start, computed now or as the boot file remembers it for
// this boot.
void AddRunningBoot(UptimePerDay& per_day);

// The uptime of the `days` calendar days up to today, from the program's
// log and the running boot; a log that cannot be read adds nothing.
std::vector<DayUptime> LogFileDays(int days);

}  // namespace kestrova
