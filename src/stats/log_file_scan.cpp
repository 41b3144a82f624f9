// The log scan over the session log file, and the overall average.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "stats/stats.h"

namespace kestrova {
namespace {

// The log's bytes as far as they could be read; false when there is no
// regular file to read (a pipe put in its place could block the scan).
bool ReadLogText(const std::string& path, std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  // One allocation for the whole file: growing the text as it is read costs
  // more than the scan of a full log.
  const std::streamoff size = in.tellg();
  in.seekg(0);
  if (size > 0) text.reserve(static_cast<size_t>(size));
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
    if (!ReadLogText(LogPath(), text)) return;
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
