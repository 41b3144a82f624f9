#include "boots/journal_boots.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace kestrova {
namespace {

// The few calls we make, declared as the library exports them; resolved at
// run time so the program carries no link-time tie to the library.
struct sd_journal;
struct BootId {
  uint8_t bytes[16];
};
constexpr int kLocalOnly = 1 << 0;

struct JournalLibrary {
  int (*open)(sd_journal**, int);
  int (*open_directory)(sd_journal**, const char*, int);
  void (*close)(sd_journal*);
  int (*query_unique)(sd_journal*, const char*);
  int (*enumerate_unique)(sd_journal*, const void**, size_t*);
  int (*add_match)(sd_journal*, const void*, size_t);
  void (*flush_matches)(sd_journal*);
  int (*seek_head)(sd_journal*);
  int (*seek_tail)(sd_journal*);
  int (*next)(sd_journal*);
  int (*previous)(sd_journal*);
  int (*get_realtime_usec)(sd_journal*, uint64_t*);
  int (*get_monotonic_usec)(sd_journal*, uint64_t*, BootId*);
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loaded once, on first use, and kept: the process ends soon after.
const JournalLibrary* LoadJournalLibrary() {
  static const JournalLibrary* loaded = []() -> const JournalLibrary* {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static JournalLibrary calls;
    const bool complete =
        Resolve(library, "sd_journal_open", calls.open) &&
        Resolve(library, "sd_journal_open_directory", calls.open_directory) &&
        Resolve(library, "sd_journal_close", calls.close) &&
        Resolve(library, "sd_journal_query_unique", calls.query_unique) &&
        Resolve(library, "sd_journal_enumerate_unique", calls.enumerate_unique) &&
        Resolve(library, "sd_journal_add_match", calls.add_match) &&
        Resolve(library, "sd_journal_flush_matches", calls.flush_matches) &&
        Resolve(library, "sd_journal_seek_head", calls.seek_head) &&
        Resolve(library, "sd_journal_seek_tail", calls.seek_tail) &&
        Resolve(library, "sd_journal_next", calls.next) &&
        Resolve(library, "sd_journal_previous", calls.previous) &&
        Resolve(library, "sd_journal_get_realtime_usec", calls.get_realtime_usec) &&
        Resolve(library, "sd_journal_get_monotonic_usec", calls.get_monotonic_usec);
    return complete ? &calls : nullptr;
  }();
  return loaded;
}

bool IsBootId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

constexpr int64_t kMicroseconds = 1000000;

// The boot whose entries the journal's matches select: the instant from its
// first entry, the last seen time from its last. False when it has none or
// their times make no sense.
bool ReadMatchedBoot(const JournalLibrary& sd, sd_journal* journal, Boot& boot) {
  uint64_t realtime = 0;
  uint64_t monotonic = 0;
  BootId boot_id{};
  if (sd.seek_head(journal) < 0 || sd.next(journal) <= 0 ||
      sd.get_realtime_usec(journal, &realtime) < 0 ||
      sd.get_monotonic_usec(journal, &monotonic, &boot_id) < 0) {
    return false;
  }
  uint64_t last = realtime;
  if (sd.seek_tail(journal) < 0 || sd.previous(journal) <= 0 ||
      sd.get_realtime_usec(journal, &last) < 0) {
    last = realtime;
  }
  constexpr uint64_t kLatest = uint64_t{1} << 62;  // far past any date a record holds
  if (monotonic > realtime || realtime > kLatest || last > kLatest) return false;
  boot.start = FloorDivide(static_cast<int64_t>(realtime - monotonic), kMicroseconds);
  boot.last_seen = FloorDivide(static_cast<int64_t>(last), kMicroseconds);
  return true;
}

// The entries of a folder; none when it is missing or cannot be listed.
std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

}  // namespace

JournalBoots ReadJournalBoots(const std::string& directory) {
  JournalBoots result;
  const JournalLibrary* library = LoadJournalLibrary();
  if (!library) {
    result.status = JournalBoots::Status::kNoLibrary;
    return result;
  }
  const JournalLibrary& sd = *library;
  sd_journal* journal = nullptr;
  const int opened = directory.empty() ? sd.open(&journal, kLocalOnly)
                                       : sd.open_directory(&journal, directory.c_str(), 0);
  if (opened < 0 || !journal) {
    result.status = JournalBoots::Status::kCannotOpen;
    result.detail = std::strerror(-opened);
    return result;
  }

  // The ids first: the unique values go away with the next seek.
  std::vector<std::string> ids;
  if (sd.query_unique(journal, "_BOOT_ID") >= 0) {
    constexpr std::string_view kPrefix = "_BOOT_ID=";
    const void* data = nullptr;
    size_t length = 0;
    while (sd.enumerate_unique(journal, &data, &length) > 0) {
      const std::string_view field(static_cast<const char*>(data), length);
      if (field.substr(0, kPrefix.size()) != kPrefix) continue;
      const std::string_view id = field.substr(kPrefix.size());
      if (IsBootId(id)) ids.emplace_back(id);
    }
  }

  for (const std::string& id : ids) {
    const std::string match = "_BOOT_ID=" + id;
    sd.flush_matches(journal);
    if (sd.add_match(journal, match.data(), match.size()) < 0) continue;
    JournalBoot boot{id, {}};
    if (ReadMatchedBoot(sd, journal, boot.boot)) result.boots.push_back(boot);
  }
  sd.close(journal);
  return result;
}

std::string CurrentBootId() {
  std::string id;
  for (char c : CurrentPlatform().BootIdentity()) {
    if (c != '-') id += c;
  }
  return IsBootId(id) ? id : std::string();
}

bool SystemJournalIsUnreadable() {
  if (geteuid() == 0) return false;
  // journald keeps one folder per machine, persistent or for this boot only.
  for (const char* root : {"/var/log/journal", "/run/log/journal"}) {
    for (const std::filesystem::path& machine : FolderEntries(root)) {
      for (const std::filesystem::path& file : FolderEntries(machine)) {
        if (file.filename().string().rfind("system", 0) == 0 && access(file.c_str(), R_OK) != 0) {
          return true;
        }
      }
    }
  }
  return false;
}

}  // namespace kestrova
