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

// What each of the scan's four readings of the present time costs.
void BM_Now(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Now());
}
BENCHMARK(BM_Now);

}  // namespace
}  // namespace kestrova
