// The statistics window scans the whole log when it is created, at start-up
// and on Recompute. A log of 32,767 records (a boot a day for ninety years)
// should scan in at most 2 ms with the real clock.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/boot_info_file.h"
#include "full_log.h"
#include "platform/platform.h"
#include "scratch_folder_platform.h"
#include "stats/stats.h"

namespace kestrova {
namespace {

constexpr int kRecords = kFullLogRecords;

void BM_ScanFullLog(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kestrova_log_scan_bench";
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  std::ofstream(folder / "Kestrova.log", std::ios::binary | std::ios::trunc) << FullLogText();
  ReportDays = {7, 30};

  for (auto _ : state) {
    PeriodTotals totals;
    subScanLog(totals);
    benchmark::DoNotOptimize(totals);
    if (totals.all_count != kRecords) {
      state.SkipWithError("the scan stopped early");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);

  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScanFullLog)->Unit(benchmark::kMillisecond);

// The same with a companion line for every record (the file a boot a day
// for ninety years of the program leaves beside the log), read once per
// scan and joined to the records by their starts.
void BM_ScanFullLogWithCompanion(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kestrova_log_scan_bench";
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  const std::string log = FullLogText();
  std::ofstream(folder / "Kestrova.log", std::ios::binary | std::ios::trunc) << log;
  {
    std::ofstream companion(folder / "Kestrova.bootinfo", std::ios::binary | std::ios::trunc);
    BootFacts facts;
    facts.identity = "0b6c4d3e-5f60-4a7b-8c9d-0e1f2a3b4c5d";
    facts.kernel = "6.12.48-amd64";
    facts.ended = BootEnd::kClean;
    for (size_t at = 0; at < log.size();) {
      const size_t comma = log.find(',', at);
      facts.awake_seconds = static_cast<int64_t>(at % 50000);
      facts.asleep_seconds = 600;
      facts.sleeps = 1;
      companion << BootInfoLine(BootInfo{log.substr(at, comma - at), facts});
      at = log.find('\n', at) + 1;
    }
  }
  ReportDays = {7, 30};

  for (auto _ : state) {
    PeriodTotals totals;
    subScanLog(totals);
    benchmark::DoNotOptimize(totals);
    if (totals.all_awake.sessions != kRecords) {
      state.SkipWithError("a record did not find its companion line");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRecords);

  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScanFullLogWithCompanion)->Unit(benchmark::kMillisecond);

// What each of the scan's four readings of the present time costs.
void BM_Now(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Now());
}
BENCHMARK(BM_Now);

}  // namespace
}  // namespace kestrova
