// Where this system keeps its past boots, and reading them: the systemd
// journal (else the login records: wtmp.db, else wtmp) on Linux, the System
// event log on Windows.
#pragma once

#include <string>
#include <vector>

#include "boots/boot_history.h"
#include "core/boot_facts.h"

namespace kestrova {

struct PastBoots {
  std::vector<Boot> boots;  // the boot the program runs in left out
  // What the records tell of each boot beyond its times: empty, or one for
  // each of `boots`, in the same order.
  std::vector<BootFacts> facts;
  std::string source;   // where they came from: "the system journal"
  std::string note;     // what the user should know about them, or empty
  std::string problem;  // with no boots: why none were found
};

// The past boots this system recorded, or with a `journal_directory` those
// of the journal files in it (Linux only).
PastBoots FindPastBoots(const std::string& journal_directory);

// True when this system's program can read journal files from a folder.
bool ReadsJournalFiles();

}  // namespace kestrova
