// --stats: reads the settings and the log once, prints the report.
#include "stats/stats_command.h"

#include <exception>
#include <string>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "platform/platform.h"
#include "stats/uptime_per_day.h"

namespace kestrova {

std::string StatsUsage() {
  return "  --stats [--json | --csv] [--log FILE]\n"
         "              print the sessions, total and average uptime of the two\n"
         "              report periods and of the whole log; --json and --csv\n"
         "              add the uptime per day (FILE: read that log instead)\n";
}

int RunStats(StatsFormat format, const std::string& log_path, std::string& out, std::string& err) {
  std::string path;
  StatsReport report;
  std::string log;
  try {
    path = log_path.empty() ? LogPath() : log_path;
    const FileRead read = ReadWholeFile(path, log);
    // No program log is a log without sessions, as the window shows it; a
    // file the user named must be there.
    if (read == FileRead::kFailed || (read == FileRead::kMissing && !log_path.empty())) {
      err += "Cannot read " + path + ".\n";
      return 1;
    }
    report.periods = PeriodsInForce(ReadSettingsFile(SettingsPath()));
  } catch (const std::exception&) {
    err += "Cannot read " + (path.empty() ? std::string("the log") : path) + ".\n";
    return 1;
  }
  // The window's scan, with the periods start-up would have put in force.
  ScanLogText(log, report.periods[0], report.periods[1], Now, report.totals);
  if (format != StatsFormat::kPlain) {
    UptimePerDay per_day(Now(), report.periods[1]);
    per_day.AddLogText(log);
    // The running boot, up to now, whether or not its record is in the log
    // yet: a record of it, older or not, overlaps it and counts once.
    const int32_t uptime = ReadUpTime(DisplayTracker);
    per_day.Add(WindowsStarted(), uptime);
    report.days = per_day.Days();
  }
  out += StatsReportText(report, format);
  return 0;
}

}  // namespace kestrova
