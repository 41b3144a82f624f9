// The log scan over the session log file, and the overall average.
#include <string>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "stats/stats.h"

namespace kestrova {

void subScanLog(PeriodTotals& totals) {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  try {
    std::string text;
    // Only a regular file is read: a pipe put in the log's place could block the scan.
    if (ReadWholeFile(LogPath(), text) != FileRead::kRead) return;
    // Now() is read four times per record; at a few nanoseconds a reading
    // (the platform converts the local time once a second) that is a small
    // part of a full log's scan.
    ScanLogText(text, short_days, long_days, Now, totals);
  } catch (const std::exception&) {
    // Any other failure (no memory for a huge file, no folder) ends the scan
    // quietly too; what was summed so far stands.
  }
}

std::string AverageUpTimeText() {
  PeriodTotals totals;
  subScanLog(totals);
  if (totals.all_count <= 0) return "--";
  return DurationText(totals.all_total / totals.all_count);
}

}  // namespace kestrova
