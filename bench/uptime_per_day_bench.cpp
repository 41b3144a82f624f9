// The uptime per day reads the whole log as the statistics scan does, once
// more, for --stats --json and --csv. Over a full log of 32,767 records
// (bench/full_log.h) it should cost at most 2 ms more than the scan of the
// same text.

#include <benchmark/benchmark.h>

#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "full_log.h"
#include "stats/log_scan.h"
#include "stats/uptime_per_day.h"

namespace kestrova {
namespace {

constexpr int kRecords = kFullLogRecords;

// The same log as the scan's benchmark reads.
const std::string& FullLog() {
  static const std::string log = FullLogText();
  return log;
}

// The statistics window's scan of the same text, with the real clock.
void BM_ScanLogText(benchmark::State& state) {
  const std::string& log = FullLog();
  for (auto _ : state) {
    PeriodTotals totals;
    ScanLogText(log, 7, 30, Now, totals);
    benchmark::DoNotOptimize(totals);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ScanLogText)->Unit(benchmark::kMillisecond);

// The days of a period of `state.range(0)` days: 30, the long period's
// default, or 32,767, the longest, where every record falls in the table.
void BM_UptimePerDay(benchmark::State& state) {
  const std::string& log = FullLog();
  const auto days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    UptimePerDay per_day(Now(), days);
    per_day.AddLogText(log);
    benchmark::DoNotOptimize(per_day.Days());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_UptimePerDay)->Arg(30)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
