// The session log file's totals, read in parts through the log text scan,
// and the overall average.
#include "stats/log_file_totals.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "files/boot_info_file.h"
#include "files/file_text.h"
#include "platform/platform.h"
#include "stats/log_lines.h"
#include "stats/report_days.h"

namespace kestrova {
namespace {

constexpr size_t kPartBytes = 256 * 1024;

int g_log_reads = 0;

// The start this boot's record was written with, as the boot file remembers
// it for the boot the system names: a clock stepped since leaves it apart
// from the start computed now. Nullopt when nothing tells.
std::optional<DateTime> RecordedStartOfThisBoot() {
  try {
    const std::string identity = CurrentPlatform().BootIdentity();
    if (identity.empty()) return std::nullopt;
    const std::optional<RememberedBoot> remembered = RememberedBootNow();
    if (remembered && remembered->identity == identity) return remembered->start;
  } catch (const std::exception&) {
    // No folder, no memory: the start computed now is all there is.
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The companion file beside the program's log, read once for a scan.
AwakeByStart ProgramAwakeByStart() {
  try {
    return ReadAwakeByStart(BootInfoPath());
  } catch (const std::exception&) {
    return {};  // no folder: nothing known beyond the log
  }
}

// The sums into `totals` and, unless null, the days into `per_day`, with
// the awake time `awake` tells.
void ScanLog(PeriodTotals& totals, UptimePerDay* per_day, const AwakeByStart& awake) {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  try {
    LogScan scan(short_days, long_days, Now, totals, &awake);
    ReadLogFile(LogPath(), &scan, per_day);
  } catch (const std::exception&) {
    // Any other failure (no memory, no folder) ends the scan quietly too;
    // what was summed so far stands.
  }
}

}  // namespace

void subScanLog(PeriodTotals& totals) { ScanLog(totals, nullptr, ProgramAwakeByStart()); }

std::vector<DayUptime> ScanLogWithDays(PeriodTotals& totals, int days) {
  const AwakeByStart awake = ProgramAwakeByStart();
  UptimePerDay per_day(Now(), days, &awake);
  ScanLog(totals, &per_day, awake);
  AddRunningBoot(per_day);
  return per_day.Days();
}

int LogReadsForTesting() { return g_log_reads; }

FileRead ReadLogFile(const std::string& path, LogScan* scan, UptimePerDay* per_day) {
  ++g_log_reads;
  LogLines day_lines([per_day](std::string_view line) {
    per_day->AddLogLine(line);
    return true;
  });
  // Only a regular file is read: a pipe put in the log's place could block
  // the scan. A part of a few hundred kilobytes costs no more time than
  // the whole file at once, and a log of any size no more memory.
  const FileRead read = ReadFileInParts(path, kPartBytes, [&](std::string_view part) {
    const bool scanning = scan != nullptr && scan->Add(part);
    if (per_day != nullptr) day_lines.Add(part);
    return scanning || per_day != nullptr;
  });
  // A read that failed on the way leaves its cut line unread.
  if (read == FileRead::kRead) {
    if (scan != nullptr) scan->Finish();
    if (per_day != nullptr) day_lines.Finish();
  }
  return read;
}

void AddRunningBoot(UptimePerDay& per_day) {
  const int32_t uptime = ReadUpTime(DisplayTracker);
  per_day.AddRunningBoot(WindowsStarted(), uptime, RecordedStartOfThisBoot());
}

std::vector<DayUptime> LogFileDays(int days) {
  const AwakeByStart awake = ProgramAwakeByStart();
  UptimePerDay per_day(Now(), days, &awake);
  try {
    ReadLogFile(LogPath(), nullptr, &per_day);
  } catch (const std::exception&) {
    // What was read stands; the running boot still counts.
  }
  AddRunningBoot(per_day);
  return per_day.Days();
}

}  // namespace kestrova
