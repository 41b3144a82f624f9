// What the companion file beside the log costs. Its minute's write and a
// new boot's first line, with 32,767 and 400,000 other boots' lines before
// them: per write, the CPU time, the bytes sent toward the disk
// (bytes_written, from /proc/self/io), the times it waits (voluntary
// context switches) and the growth of the process's peak memory. The goal:
// the same figures at every size. And --boots over a full log of 32,767
// boots, each with its companion line, in each of its forms. Run it on a
// disk, not a memory file system: the folder is made in the current folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "boots/boots_command.h"
#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "full_log.h"
#include "platform/platform.h"
#include "scratch_folder_platform.h"
#include "stats/log_lines.h"
#include "write_cost.h"

namespace kestrova {
namespace {

BootFacts PastFacts(int64_t i) {
  BootFacts facts;
  facts.identity = "0b5e" + std::to_string(i);
  facts.awake_seconds = (i * 7919) % 80000 + 60;
  facts.asleep_seconds = i % 5 == 0 ? 3600 : 0;
  facts.sleeps = i % 5 == 0 ? 1 : 0;
  facts.ended = i % 17 == 0 ? BootEnd::kUnclean : BootEnd::kClean;
  facts.kernel = "6.1.0-18-amd64";
  return facts;
}

// A companion with a line for each of `count` boots, the last a second
// before `before`.
void WriteCompanion(const std::filesystem::path& path, int64_t count, DateTime before) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  std::string part;
  for (int64_t i = 0; i < count; ++i) {
    const DateTime start = before - 1.0 / 86400 - static_cast<double>(count - i) * 0.9;
    part += BootInfoLine({DateTimeLiteral(start), PastFacts(i)});
    if (part.size() > (1 << 20) || i + 1 == count) {
      file << part;
      part.clear();
    }
  }
}

enum class Measured { kMinute, kFirstLine };

void Write(benchmark::State& state, Measured measured) {
  const auto folder = std::filesystem::current_path() / "kestrova_boot_info_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  const auto path = folder / "Kestrova.bootinfo";
  const DateTime start = Now() - 0.5;
  WriteCompanion(path, state.range(0), start);
  const uintmax_t without_line = std::filesystem::file_size(path);
  BootFacts facts = PastFacts(0);
  facts.ended = BootEnd::kRunning;
  ForgetOwnBootInfoLine();
  WriteBootInfo(start, facts);  // this boot's first line: appended

  const WriteCost cost;
  for (auto _ : state) {
    if (measured == Measured::kFirstLine) {
      state.PauseTiming();
      std::filesystem::resize_file(path, without_line);
      ForgetOwnBootInfoLine();
      state.ResumeTiming();
    }
    *facts.awake_seconds += 60;
    WriteBootInfo(start, facts);
  }
  cost.Report(state);
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path) >> 20);

  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}

void BM_CompanionMinuteWrite(benchmark::State& state) { Write(state, Measured::kMinute); }
BENCHMARK(BM_CompanionMinuteWrite)->Arg(32767)->Arg(400000)->Unit(benchmark::kMicrosecond);

void BM_CompanionFirstLine(benchmark::State& state) { Write(state, Measured::kFirstLine); }
BENCHMARK(BM_CompanionFirstLine)->Arg(32767)->Arg(400000)->Unit(benchmark::kMicrosecond);

// range(0): the form, as BootsFormat.
void BM_BootsCommand(benchmark::State& state) {
  const auto folder = std::filesystem::current_path() / "kestrova_boots_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  const std::string log = FullLogText();
  {
    std::ofstream(folder / "Kestrova.log", std::ios::binary) << log;
    std::ofstream companion(folder / "Kestrova.bootinfo", std::ios::binary);
    int64_t i = 0;
    LogLines lines([&](std::string_view line) {
      companion << BootInfoLine({std::string(line.substr(0, line.find(','))), PastFacts(i++)});
      return true;
    });
    lines.Add(log);
    lines.Finish();
  }
  const auto format = static_cast<BootsFormat>(state.range(0));
  const rusage before = ProcessUsage();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    std::string err;
    RunBoots(format, {}, out, err);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const rusage after = ProcessUsage();
  state.counters["output_kb"] = static_cast<double>(bytes >> 10);
  state.counters["peak_growth_kb"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss);
  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BootsCommand)
    ->Arg(static_cast<int>(BootsFormat::kPlain))
    ->Arg(static_cast<int>(BootsFormat::kJson))
    ->Arg(static_cast<int>(BootsFormat::kCsv))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
