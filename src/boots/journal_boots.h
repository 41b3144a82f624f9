// The boots a systemd journal recorded, read through libsystemd. The library
// is loaded only when a journal is read, so the display's run never maps it.
#pragma once

#include <string>
#include <vector>

#include "boots/boot_history.h"
#include "core/boot_facts.h"

namespace kestrova {

struct JournalBoot {
  std::string id;  // 32 lower-case hexadecimal digits
  Boot boot;
  BootFacts facts;  // identity is `id`
};

struct JournalBoots {
  enum class Status {
    kRead,       // `boots` holds every boot the files hold (maybe none)
    kNoLibrary,  // libsystemd.so.0 could not be loaded
    kCannotOpen  // the journal could not be opened; `detail` says why
  };
  Status status = Status::kRead;
  std::vector<JournalBoot> boots;
  std::string detail;
};

// Every boot in the journal files of `directory`, or with an empty
// `directory` in this system's journals that the user may read. A boot
// starts at the realtime less the monotonic time of its first entry, to the
// second, and was last seen at its last entry.
//
// Its facts: awake for the monotonic time of its last entry (the clock stops
// while the system sleeps), asleep for the rest of the realtime between its
// first and last entries; a sleep for each time the system went to sleep or
// hibernated; the kernel release its kernel announced at start; ended clean
// with the system's "shutdown initiated" message, unclean only where the
// journal is complete enough to tell a crash (see the rule in the source).
JournalBoots ReadJournalBoots(const std::string& directory);

// The id of the boot the system runs in (the platform's boot identity), as
// the journal writes it; empty when the system does not tell.
std::string CurrentBootId();

// True when this system keeps a system journal the user may not read (not
// root, nor in a group that may): then only the user's own journal is read.
bool SystemJournalIsUnreadable();

}  // namespace kestrova
