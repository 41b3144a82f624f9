// What the log's writes cost as the log grows: a minute's record, the
// boot's first record (appended) and the exit's (its line overwritten), with
// logs of 32,767 and 400,000 records and one of 32,767 records after a
// 2 GiB hole (a sparse file). Per write: the CPU time (Google Benchmark's
// CPU column), the bytes it sends toward the disk (bytes_written, from
// /proc/self/io), the times it waits (voluntary context switches: each one
// a wake-up of the idle program), and how much the process's peak memory
// grew (peak_growth_kb; run one benchmark at a time for a clean figure).
// The goal: the same figures at every size. The minute's record is also
// measured with the boot's line across a sector boundary (the boot file's
// write first, then the log's). Run it on a disk, not a memory file
// system: the folder is made in the current folder.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "platform/platform.h"
#include "scratch_folder_platform.h"
#include "write_cost.h"

namespace kestrova {
namespace {

// Writes `records` records after `hole` bytes the file system need not
// store, a part at a time, and a line of blanks so that the next line
// starts at `offset_in_page` within its 4 KiB page (made of eight 512-byte
// sectors).
void WriteLog(const std::filesystem::path& path, int64_t records, uint64_t hole,
              size_t offset_in_page) {
  std::ofstream log(path, std::ios::binary | std::ios::trunc);
  uint64_t size = 0;
  if (hole > 0) {
    log.seekp(static_cast<std::streamoff>(hole - 2));
    log << "\r\n";
    size = hole;
  }
  const DateTime now = Now();
  std::string part;
  for (int64_t i = 0; i < records; ++i) {
    const DateTime start = now - 1 - static_cast<double>(records - i) * 0.9;
    const double uptime = static_cast<double>((i * 7919) % 80000 + 60);
    part += DateTimeLiteral(start) + "," + DateTimeLiteral(start + uptime / 86400) + ",\"" +
            DurationText(uptime) + "\"\r\n";
    if (part.size() > (1 << 20) || i + 1 == records) {
      log << part;
      size += part.size();
      part.clear();
    }
  }
  size_t pad = (offset_in_page + 4096 - size % 4096) % 4096;
  if (pad < 2) pad += 4096;
  log << std::string(pad - 2, ' ') << "\r\n";
}

enum class Measured { kMinute, kFirstRecord, kExit };

// range(0): records; range(1): the hole before them, in MiB.
void Write(benchmark::State& state, Measured measured, size_t offset_in_page) {
  const auto folder = std::filesystem::current_path() / "kestrova_log_write_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  const auto log_path = folder / "Kestrova.log";
  WriteLog(log_path, state.range(0), static_cast<uint64_t>(state.range(1)) << 20, offset_in_page);
  const uintmax_t without_record = std::filesystem::file_size(log_path);
  ForgetOwnLogRecord();
  subWriteLog();  // this boot's first record: appended

  const WriteCost cost;
  for (auto _ : state) {
    if (measured == Measured::kFirstRecord) {
      // As before the boot's first record: the log without it, nothing
      // remembered of the boot.
      state.PauseTiming();
      std::filesystem::resize_file(log_path, without_record);
      std::filesystem::remove(BootFilePath());
      ForgetOwnLogRecord();
      state.ResumeTiming();
    } else if (measured == Measured::kExit) {
      // The costliest exit: a process that has written nothing yet (a
      // restart in the same boot, ended within its first minute) finds the
      // boot's line from the boot file.
      state.PauseTiming();
      ForgetOwnLogRecord();
      state.ResumeTiming();
    }
    subWriteLog();
  }
  cost.Report(state);
  state.counters["log_mb"] = static_cast<double>(std::filesystem::file_size(log_path) >> 20);

  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({32767, 0})->Args({400000, 0})->Args({32767, 2048});
}

void BM_MinuteWrite(benchmark::State& state) { Write(state, Measured::kMinute, 100); }
BENCHMARK(BM_MinuteWrite)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_MinuteWriteAcrossASector(benchmark::State& state) { Write(state, Measured::kMinute, 480); }
BENCHMARK(BM_MinuteWriteAcrossASector)->Args({32767, 0})->Unit(benchmark::kMicrosecond);

void BM_FirstRecord(benchmark::State& state) { Write(state, Measured::kFirstRecord, 100); }
BENCHMARK(BM_FirstRecord)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_ExitWrite(benchmark::State& state) { Write(state, Measured::kExit, 100); }
BENCHMARK(BM_ExitWrite)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrova
