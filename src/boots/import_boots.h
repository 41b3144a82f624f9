// --import-boots: adds to the session log a record for each past boot the
// system recorded that the log lacks, once, without a display.
#pragma once

#include <string>

#include "boots/past_boots.h"

namespace kestrova {

// The usage lines of the switch, for the program's usage text.
std::string ImportBootsUsage();

// What --import-boots was asked for, as the command line read it.
struct ImportOptions {
  bool dry_run = false;           // --dry-run: print the records, write nothing
  std::string journal_directory;  // --journal-directory DIR; empty: the system's own records
};

// Runs the import. What it has to say, one line saying what it did, is
// appended to `out` and `err` for the caller to print. Returns the exit
// status: 0 when done or when there was nothing to add; 1 when another copy
// runs or the log cannot be read or written, changing nothing; 2 for a
// journal folder on a system that reads no journal files.
int RunImportBoots(const ImportOptions& options, std::string& out, std::string& err);

// The import once the boots are found: merge them into the log and replace
// it, or with `dry_run` print the records it would add. Exit status as above.
int ImportPastBoots(const PastBoots& found, bool dry_run, std::string& out, std::string& err);

}  // namespace kestrova
