// What one minute's log record costs with a full log (32,767 records): the
// CPU time per write (Google Benchmark's CPU column) and the bytes it sends
// toward the disk (bytes_written, from /proc/self/io), against the exit's
// whole-file write for comparison, and the times it waits (voluntary
// context switches: each one a wake-up of the idle program). The minute's record is measured with
// the boot's line inside one 512-byte sector (one write) and across a sector boundary (the boot
// file's write first, then the log's). Run it on a disk, not a memory file system: the folder is
// made in the current folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "platform/platform.h"
#include "scratch_folder_platform.h"

namespace kestrova {
namespace {

constexpr int kRecords = 32767;

std::string FullLog() {
  const DateTime now = Now();
  std::string log;
  for (int i = 0; i < kRecords; ++i) {
    const DateTime start = now - 1 - (kRecords - i) * 0.9;
    const double uptime = (i * 7919) % 80000 + 60;
    log += DateTimeLiteral(start) + "," + DateTimeLiteral(start + uptime / 86400) + ",\"" +
           DurationText(uptime) + "\"\r\n";
  }
  return log;
}

// Bytes this process has caused to be written to storage so far.
int64_t BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "write_bytes:") return value;
  }
  return -1;
}

// Times this process has waited so far (for the disk, mostly).
int64_t Waits() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw;
}

// A full log, then a line of blanks, so that the next line starts at
// `offset_in_page` within its 4 KiB page (made of eight 512-byte sectors).
std::string FullLogWithNextLineAt(size_t offset_in_page) {
  std::string log = FullLog();
  size_t pad = (offset_in_page + 4096 - log.size() % 4096) % 4096;
  if (pad < 2) pad += 4096;
  return log + std::string(pad - 2, ' ') + "\r\n";
}

void WriteWithFullLog(benchmark::State& state, LogWrite how, size_t offset_in_page) {
  const auto folder = std::filesystem::current_path() / "kestrova_log_write_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  std::ofstream(folder / "Kestrova.log", std::ios::binary | std::ios::trunc)
      << FullLogWithNextLineAt(offset_in_page);
  ForgetOwnLogRecord();
  subWriteLog(how);  // this boot's first record: appended

  const int64_t written_before = BytesWritten();
  const int64_t waits_before = Waits();
  for (auto _ : state) subWriteLog(how);
  const int64_t waits = Waits() - waits_before;
  const int64_t written = BytesWritten() - written_before;
  state.counters["bytes_written"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
  state.counters["waits"] =
      benchmark::Counter(static_cast<double>(waits), benchmark::Counter::kAvgIterations);

  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}

void BM_MinuteWrite(benchmark::State& state) {
  WriteWithFullLog(state, LogWrite::kInPlaceWhenPossible, 100);
}
BENCHMARK(BM_MinuteWrite)->Unit(benchmark::kMicrosecond);

void BM_MinuteWriteAcrossASector(benchmark::State& state) {
  WriteWithFullLog(state, LogWrite::kInPlaceWhenPossible, 480);
}
BENCHMARK(BM_MinuteWriteAcrossASector)->Unit(benchmark::kMicrosecond);

void BM_ExitWrite(benchmark::State& state) { WriteWithFullLog(state, LogWrite::kWhole, 100); }
BENCHMARK(BM_ExitWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova
