// Real journal files for tests and benchmarks: boots described here, written
// as the journal's export format and stored by the journal's own receiver
// (systemd-journal-remote), so the reader meets files as journald makes them.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kestrova {

inline constexpr char kJournalReceiver[] = "/lib/systemd/systemd-journal-remote";

struct FixtureBoot {
  std::string id;      // 32 lower-case hexadecimal digits
  int64_t instant_us;  // the boot instant, microseconds since 1970
  // Each entry's monotonic time (since the boot) and how far the realtime
  // clock had been moved by then (a clock set forward after the boot).
  // Fields beyond the times and the id, "NAME=value" each; a message of its
  // own where none is given.
  struct Entry {
    int64_t monotonic_us;
    int64_t clock_moved_us = 0;
    std::vector<std::string> fields = {};
  };
  std::vector<Entry> entries;
};

// The export format: one KEY=value per line, a blank line after each entry.
inline std::string JournalExportText(const std::vector<FixtureBoot>& boots) {
  std::string text;
  int64_t sequence = 0;
  for (const FixtureBoot& boot : boots) {
    for (const FixtureBoot::Entry& entry : boot.entries) {
      ++sequence;
      const int64_t realtime = boot.instant_us + entry.monotonic_us + entry.clock_moved_us;
      text += "__CURSOR=s=fixture;i=" + std::to_string(sequence) + "\n";
      text += "__REALTIME_TIMESTAMP=" + std::to_string(realtime) + "\n";
      text += "__MONOTONIC_TIMESTAMP=" + std::to_string(entry.monotonic_us) + "\n";
      text += "_BOOT_ID=" + boot.id + "\n";
      text += "_HOSTNAME=fixture\n";
      bool has_message = false;
      for (const std::string& field : entry.fields) {
        text += field + "\n";
        has_message = has_message || field.rfind("MESSAGE=", 0) == 0;
      }
      if (!has_message) text += "MESSAGE=entry " + std::to_string(sequence) + "\n";
      text += "\n";
    }
  }
  return text;
}

// Writes `folder`/boots.journal holding the boots' entries (the export text
// goes beside the folder). False when the receiver is missing or failed.
inline bool WriteJournalFiles(const std::filesystem::path& folder,
                              const std::vector<FixtureBoot>& boots) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path export_path = folder.string() + ".export";
  std::ofstream(export_path, std::ios::binary | std::ios::trunc) << JournalExportText(boots);

  std::string program = kJournalReceiver;
  std::string output = "--output=" + (folder / "boots.journal").string();
  std::string split = "--split-mode=none";
  std::string input = export_path.string();
  char* argv[] = {program.data(), output.data(), split.data(), input.data(), nullptr};
  char* environment[] = {nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // It reports what it wrote on standard error; a test's output stays clean.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kestrova
