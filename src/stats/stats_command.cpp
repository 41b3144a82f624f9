// --stats: reads the settings and the log once, prints the report.
#include "stats/stats_command.h"

#include <exception>
#include <optional>
#include <string>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "i18n/translate.h"
#include "stats/awake_by_start.h"
#include "stats/log_file_totals.h"
#include "stats/uptime_per_day.h"

namespace kestrova {

std::string StatsUsage() {
  // TRANSLATORS: a part of --help; keep the switches, the words in capitals
  // (or translate them in both places), the indent and lines under 80 characters.
  return Tr(
      "  --stats [--json | --csv] [--log FILE]\n"
      "              print the sessions, total and average uptime of the two\n"
      "              report periods and of the whole log; --json and --csv\n"
      "              add the uptime per day (FILE: read that log instead)\n");
}

int RunStats(StatsFormat format, const std::string& log_path, std::string& out, std::string& err) {
  std::string path;
  StatsReport report;
  try {
    path = log_path.empty() ? LogPath() : log_path;
    report.periods = PeriodsInForce(ReadSettingsFile(SettingsPath()));
    // The window's scan, with the periods start-up would have put in force,
    // and the days from the same reading of the log, a part at a time.
    // The companion beside the log read, whichever log it is.
    const AwakeByStart awake = ReadAwakeByStart(BootInfoPathOf(path));
    LogScan scan(report.periods[0], report.periods[1], Now, report.totals, &awake);
    std::optional<UptimePerDay> per_day;
    if (format != StatsFormat::kPlain) per_day.emplace(Now(), report.periods[1], &awake);
    const FileRead read = ReadLogFile(path, &scan, per_day ? &*per_day : nullptr);
    // No program log is a log without sessions, as the window shows it; a
    // file the user named must be there.
    if (read == FileRead::kFailed || (read == FileRead::kMissing && !log_path.empty())) {
      err += Fill(Tr("Cannot read {file}."), {{"file", path}}) + "\n";
      return 1;
    }
    if (per_day) {
      AddRunningBoot(*per_day);
      report.days = per_day->Days();
    }
  } catch (const std::exception&) {
    // TRANSLATORS: {file} is a file's path, or "the log".
    err += Fill(Tr("Cannot read {file}."), {{"file", path.empty() ? Tr("the log") : path}}) + "\n";
    return 1;
  }
  out += StatsReportText(report, format);
  return 0;
}

}  // namespace kestrova
