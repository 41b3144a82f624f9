// --import-boots: adds to the session log a record for each past boot the
// system recorded that the log lacks, once, without a display.
#pragma once

#include <string>
#include <vector>

#include "boots/past_boots.h"

namespace kestrova {

// The usage lines of the switch, for the program's usage text.
std::string ImportBootsUsage();

// True when `arguments` (without the program's path) ask for an import.
bool AsksForImport(const std::vector<std::string>& arguments);

// Runs the import `arguments` ask for: --import-boots, optionally with
// --journal-directory DIR (that folder's journal files instead of the
// system's) and --dry-run (print the records, write nothing). What it has
// to say, one line saying what it did, is appended to `out` and `err` for
// the caller to print. Returns the exit status: 0 when done or when there
// was nothing to add; 1 when another copy runs or the log cannot be read or
// written, changing nothing; 2 for arguments it does not take.
int RunImportBoots(const std::vector<std::string>& arguments, std::string& out, std::string& err);

// The import once the boots are found: merge them into the log and replace
// it, or with `dry_run` print the records it would add. Exit status as above.
int ImportPastBoots(const PastBoots& found, bool dry_run, std::string& out, std::string& err);

}  // namespace kestrova
