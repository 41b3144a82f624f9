#include "boots/journal_boots.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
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
  int (*get_data)(sd_journal*, const char*, const void**, size_t*);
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
        Resolve(library, "sd_journal_get_monotonic_usec", calls.get_monotonic_usec) &&
        Resolve(library, "sd_journal_get_data", calls.get_data);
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

// The messages that tell what a boot did, by their catalogue ids.
constexpr std::string_view kShutdownMessage = "98268866d1d54a499c4e98921d93bc40";
constexpr std::string_view kSleepStartMessage = "6bbd95ee977941e497c48be27c254128";
constexpr std::string_view kSleepStopMessage = "8811e6df2a8e40f58a94cea26f8ebf14";

// What a boot's entries tell beyond its times.
struct Evidence {
  bool shutdown_initiated = false;
  bool kernel_start = false;  // its kernel's first words are in the files
};

// A field of the current entry without its "NAME=", or nullopt.
std::optional<std::string_view> Field(const JournalLibrary& sd, sd_journal* journal,
                                      std::string_view name) {
  const void* data = nullptr;
  size_t length = 0;
  const std::string key(name);
  if (sd.get_data(journal, key.c_str(), &data, &length) < 0) return std::nullopt;
  const std::string_view field(static_cast<const char*>(data), length);
  if (field.size() <= name.size() || field.substr(0, name.size()) != name ||
      field[name.size()] != '=') {
    return std::nullopt;
  }
  return field.substr(name.size() + 1);
}

// Selects the entries of boot `id` whose `field` holds any of `values`, or
// with no values all of them, and goes to the first.
bool MatchBoot(const JournalLibrary& sd, sd_journal* journal, const std::string& id,
               std::string_view field, std::initializer_list<std::string_view> values) {
  sd.flush_matches(journal);
  const std::string boot = "_BOOT_ID=" + id;
  if (sd.add_match(journal, boot.data(), boot.size()) < 0) return false;
  for (std::string_view value : values) {
    std::string match(field);
    match.append("=").append(value);
    if (sd.add_match(journal, match.data(), match.size()) < 0) return false;
  }
  return sd.seek_head(journal) >= 0;
}

// The boot whose entries the journal's matches select: the instant from its
// first entry, the last seen time from its last, the awake and asleep times
// from their clocks. False when it has none or their times make no sense.
bool ReadMatchedBoot(const JournalLibrary& sd, sd_journal* journal, JournalBoot& boot) {
  uint64_t realtime = 0;
  uint64_t monotonic = 0;
  BootId boot_id{};
  if (sd.seek_head(journal) < 0 || sd.next(journal) <= 0 ||
      sd.get_realtime_usec(journal, &realtime) < 0 ||
      sd.get_monotonic_usec(journal, &monotonic, &boot_id) < 0) {
    return false;
  }
  uint64_t last = realtime;
  uint64_t last_monotonic = monotonic;
  if (sd.seek_tail(journal) < 0 || sd.previous(journal) <= 0 ||
      sd.get_realtime_usec(journal, &last) < 0 ||
      sd.get_monotonic_usec(journal, &last_monotonic, &boot_id) < 0) {
    last = realtime;
    last_monotonic = monotonic;
  }
  constexpr uint64_t kLatest = uint64_t{1} << 62;  // far past any date a record holds
  if (monotonic > realtime || realtime > kLatest || last > kLatest || last_monotonic > kLatest) {
    return false;
  }
  boot.boot.start = FloorDivide(static_cast<int64_t>(realtime - monotonic), kMicroseconds);
  boot.boot.last_seen = FloorDivide(static_cast<int64_t>(last), kMicroseconds);
  // The monotonic clock stands still while the system sleeps and the
  // realtime clock does not: what the one gained on the other between the
  // boot's first and last entries is time asleep. (A clock set forward
  // counts as asleep too; one set back never makes it negative.) Awake is
  // the rest of the span in whole seconds, so the two always add up to the
  // record's uptime; it is the last entry's monotonic time to a second.
  const int64_t realtime_span = static_cast<int64_t>(last) - static_cast<int64_t>(realtime);
  const int64_t monotonic_span =
      static_cast<int64_t>(last_monotonic) - static_cast<int64_t>(monotonic);
  const int64_t asleep_us = realtime_span - monotonic_span;
  if (asleep_us >= 0) {
    boot.facts.asleep_seconds = asleep_us / kMicroseconds;
    boot.facts.awake_seconds =
        std::max<int64_t>(0, boot.boot.last_seen - boot.boot.start - *boot.facts.asleep_seconds);
  } else {
    boot.facts.asleep_seconds = 0;
    boot.facts.awake_seconds = static_cast<int64_t>(last_monotonic) / kMicroseconds;
  }
  return true;
}

// The sleeps of the boot: each time the system went to sleep or hibernated.
// A suspend-then-hibernate that moves on to hibernate wakes only to write the
// image, and logs that second phase as a sleep of its own kind a few seconds
// later: it is still the one sleep.
int32_t CountSleeps(const JournalLibrary& sd, sd_journal* journal, const std::string& id) {
  if (!MatchBoot(sd, journal, id, "MESSAGE_ID", {kSleepStartMessage, kSleepStopMessage})) return 0;
  constexpr uint64_t kSamePhases = 60 * kMicroseconds;
  int32_t sleeps = 0;
  std::string stopped_kind;  // the kind of the sleep that last ended
  uint64_t stopped_at = 0;   // when it ended, on the monotonic clock
  while (sd.next(journal) > 0) {
    const std::optional<std::string_view> message = Field(sd, journal, "MESSAGE_ID");
    const std::string kind(Field(sd, journal, "SLEEP").value_or(""));
    uint64_t monotonic = 0;
    BootId boot_id{};
    if (!message || sd.get_monotonic_usec(journal, &monotonic, &boot_id) < 0) continue;
    if (*message == kSleepStopMessage) {
      stopped_kind = kind;
      stopped_at = monotonic;
    } else if (*message == kSleepStartMessage) {
      const bool next_phase = kind == "suspend-then-hibernate" && stopped_kind == kind &&
                              monotonic - stopped_at <= kSamePhases;
      if (!next_phase) ++sleeps;
      stopped_kind.clear();
    }
  }
  return sleeps;
}

// The kernel release from the kernel's first message, "Linux version
// 6.1.0-18-amd64 (...) ...", or empty. It is among the first few the kernel
// wrote; on some machines a line or two comes before it.
std::string KernelRelease(const JournalLibrary& sd, sd_journal* journal, const std::string& id) {
  if (!MatchBoot(sd, journal, id, "_TRANSPORT", {"kernel"})) return {};
  constexpr std::string_view kPrefix = "Linux version ";
  for (int looked = 0; looked < 32 && sd.next(journal) > 0; ++looked) {
    const std::optional<std::string_view> message = Field(sd, journal, "MESSAGE");
    if (!message || message->substr(0, kPrefix.size()) != kPrefix) continue;
    const std::string_view rest = message->substr(kPrefix.size());
    return std::string(rest.substr(0, rest.find(' ')));
  }
  return {};
}

bool ShutdownInitiated(const JournalLibrary& sd, sd_journal* journal, const std::string& id) {
  return MatchBoot(sd, journal, id, "MESSAGE_ID", {kShutdownMessage}) && sd.next(journal) > 0;
}

// How each boot ended. Clean: the system said it was shutting down. Unclean
// only where the files would hold that message had it been written:
//  - the boot's kernel start is in them, so they are the system's (a user's
//    own journal never holds the message) and its entries were kept from
//    the start; files go oldest first, so what followed was kept too;
//  - a later boot follows it in them, so the journal went on past its end:
//    the newest boot the files hold may still run, or its last entries may
//    not have reached these files yet.
// Anything else is unknown, never a crash.
void JudgeEnds(std::vector<JournalBoot>& boots, const std::vector<Evidence>& evidence) {
  for (size_t i = 0; i < boots.size(); ++i) {
    const bool followed = std::any_of(boots.begin(), boots.end(), [&](const JournalBoot& other) {
      return other.boot.start > boots[i].boot.start;
    });
    BootEnd& ended = boots[i].facts.ended;
    if (evidence[i].shutdown_initiated) {
      ended = BootEnd::kClean;
    } else if (evidence[i].kernel_start && followed) {
      ended = BootEnd::kUnclean;
    } else {
      ended = BootEnd::kUnknown;
    }
  }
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

  std::vector<Evidence> evidence;
  for (const std::string& id : ids) {
    if (!MatchBoot(sd, journal, id, {}, {})) continue;
    JournalBoot boot{id, {}, {}};
    if (!ReadMatchedBoot(sd, journal, boot)) continue;
    boot.facts.identity = id;
    boot.facts.sleeps = CountSleeps(sd, journal, id);
    boot.facts.kernel = KernelRelease(sd, journal, id);
    evidence.push_back({ShutdownInitiated(sd, journal, id), !boot.facts.kernel.empty()});
    result.boots.push_back(std::move(boot));
  }
  sd.close(journal);
  JudgeEnds(result.boots, evidence);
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
