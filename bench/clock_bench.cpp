// The display asks for the uptime text every second and the log scan reads
// one duration per record; both should cost well under a microsecond.

#include <benchmark/benchmark.h>

#include <string>

#include "clock/Time_Functions.h"

namespace kestrova {
namespace {

void BM_DurationTextShort(benchmark::State& state) {
  double seconds = 90061;  // 01:01:01:01
  for (auto _ : state) {
    benchmark::DoNotOptimize(seconds);
    std::string text = DurationText(seconds);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DurationTextShort);

void BM_DurationTextHundredDays(benchmark::State& state) {
  double seconds = 8640000 + 90061;  // 101:01:01:01
  for (auto _ : state) {
    benchmark::DoNotOptimize(seconds);
    std::string text = DurationText(seconds);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DurationTextHundredDays);

void BM_DurationSecondsShort(benchmark::State& state) {
  std::string text = "01:01:01:01";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(DurationSeconds(text));
  }
}
BENCHMARK(BM_DurationSecondsShort);

void BM_DurationSecondsHundredDays(benchmark::State& state) {
  std::string text = "101:01:01:01";
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(DurationSeconds(text));
  }
}
BENCHMARK(BM_DurationSecondsHundredDays);

// The real tick counter of this system.
void BM_ReadUpTime(benchmark::State& state) {
  UpTimeTracker tracker;
  for (auto _ : state) benchmark::DoNotOptimize(ReadUpTime(tracker));
}
BENCHMARK(BM_ReadUpTime);

void BM_UpTimeText(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = UpTimeText();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_UpTimeText);

}  // namespace
}  // namespace kestrova
