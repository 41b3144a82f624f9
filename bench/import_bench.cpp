// --import-boots from journal files of 1,000 boots, a few entries each, into
// a log of 1,000 records with the new boots between them: the files read,
// the boots merged in, the log replaced. Goal: at most 1 s.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boots/import_boots.h"
#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "platform/platform.h"
#include "scratch_folder_platform.h"
#include "support/journal_fixture.h"

namespace kestrova {
namespace {

constexpr int kBoots = 1000;
constexpr int64_t kFirstBoot = 1500000000;  // 2017-07-14
constexpr int64_t kBootEvery = 86400;
constexpr int64_t kSecondUs = 1000000;

std::string BootId(int n) {
  char id[33];
  std::snprintf(id, sizeof id, "%032x", n + 1);
  return id;
}

// A boot a day, each with four entries over a few hours.
std::vector<FixtureBoot> JournalBoots() {
  std::vector<FixtureBoot> boots;
  for (int i = 0; i < kBoots; ++i) {
    const int64_t instant = (kFirstBoot + i * kBootEvery) * kSecondUs + 250000;
    boots.push_back(
        {BootId(i),
         instant,
         {{2 * kSecondUs}, {60 * kSecondUs}, {3600 * kSecondUs}, {(7200 + i) * kSecondUs}}});
  }
  return boots;
}

// The log's own records, half a day after each of those boots.
std::string LogText() {
  std::string log;
  for (int i = 0; i < kBoots; ++i) {
    const int64_t start = kFirstBoot + i * kBootEvery + kBootEvery / 2;
    const DateTime local = ToDateTime(SystemPlatform().LocalTimeAt(start));
    log += SessionRecordText(local, local + 0.25, DurationText(21600));
  }
  return log;
}

void BM_ImportThousandBootsIntoThousandRecords(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kestrova_import_bench";
  std::filesystem::remove_all(folder);
  const auto journal = folder / "journal";
  if (!WriteJournalFiles(journal, JournalBoots())) {
    state.SkipWithError("the journal receiver failed (package systemd-journal-remote)");
    return;
  }
  ScratchFolderPlatform platform(folder.string() + "/");
  SetPlatformForTesting(&platform);
  const std::string log = LogText();
  const ImportOptions options{false, journal.string()};

  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(folder / "Kestrova.log", std::ios::binary | std::ios::trunc) << log;
    std::string out, err;
    state.ResumeTiming();
    const int status = RunImportBoots(options, out, err);
    if (status != 0 || out.rfind("Added 1000 past boots", 0) != 0) {
      state.SkipWithError(("the import failed: " + out + err).c_str());
      break;
    }
  }
  SetPlatformForTesting(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportThousandBootsIntoThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova
