// The log scan over the session log file, and the overall average.
#include <fstream>
#include <string>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "stats/stats.h"

namespace kestrova {
namespace {

// The file's bytes as far as they could be read; false when it cannot be opened.
bool ReadFileText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return true;
}

}  // namespace

void subScanLog(PeriodTotals& totals) {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  try {
    std::string text;
    if (!ReadFileText(LogPath(), text)) return;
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
