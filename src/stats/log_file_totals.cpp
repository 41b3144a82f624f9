// The session log file's totals, read in parts through the log text scan,
// and the overall average.
#include "stats/log_file_totals.h"

#include <string>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "stats/report_days.h"

namespace kestrova {
namespace {

constexpr size_t kPartBytes = 256 * 1024;

}  // namespace

void subScanLog(PeriodTotals& totals) {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  try {
    LogScan scan(short_days, long_days, Now, totals);
    // Only a regular file is read: a pipe put in the log's place could block
    // the scan. A part of a few hundred kilobytes costs no more time than
    // the whole file at once, and a log of any size no more memory.
    const FileRead read = ReadFileInParts(LogPath(), kPartBytes,
                                          [&](std::string_view part) { return scan.Add(part); });
    // A read that failed on the way leaves its cut line unread.
    if (read == FileRead::kRead) scan.Finish();
  } catch (const std::exception&) {
    // Any other failure (no memory, no folder) ends the scan quietly too;
    // what was summed so far stands.
  }
}

std::string AverageUpTimeText() {
  PeriodTotals totals;
  subScanLog(totals);
  if (totals.all_count <= 0) return "--";
  return DurationText(totals.all_total / totals.all_count);
}

}  // namespace kestrova
