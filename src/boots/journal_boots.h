// The boots a systemd journal recorded, read through libsystemd. The library
// is loaded only when a journal is read, so the display's run never maps it.
#pragma once

#include <string>
#include <vector>

#include "boots/boot_history.h"

namespace kestrova {

struct JournalBoot {
  std::string id;  // 32 lower-case hexadecimal digits
  Boot boot;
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
JournalBoots ReadJournalBoots(const std::string& directory);

// The id of the boot the system runs in (the platform's boot identity), as
// the journal writes it; empty when the system does not tell.
std::string CurrentBootId();

// True when this system keeps a system journal the user may not read (not
// root, nor in a group that may): then only the user's own journal is read.
bool SystemJournalIsUnreadable();

}  // namespace kestrova
