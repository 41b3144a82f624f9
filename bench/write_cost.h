// What a run of file writes costs the process besides its time: the bytes
// it made the system write, the times it waited, its peak memory. Taken
// once before the benchmark's loop and reported once after it.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace kestrova {

inline rusage ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage;
}

class WriteCost {
 public:
  WriteCost() : written_before_(BytesWritten()), before_(ProcessUsage()) {}

  // Sets the counters bytes_written and waits (per write) and
  // peak_growth_kb, from what has happened since this was made.
  void Report(benchmark::State& state) const {
    const rusage after = ProcessUsage();
    state.counters["bytes_written"] = benchmark::Counter(
        static_cast<double>(BytesWritten() - written_before_), benchmark::Counter::kAvgIterations);
    state.counters["waits"] = benchmark::Counter(
        static_cast<double>(after.ru_nvcsw - before_.ru_nvcsw), benchmark::Counter::kAvgIterations);
    state.counters["peak_growth_kb"] = static_cast<double>(after.ru_maxrss - before_.ru_maxrss);
  }

 private:
  // Bytes this process has caused to be written to storage so far.
  static int64_t BytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value) {
      if (key == "write_bytes:") return value;
    }
    return -1;
  }

  int64_t written_before_;
  rusage before_;
};

}  // namespace kestrova
