// --boots: one row per boot of the session log, with what the companion
// file beside it tells of each (awake, asleep, sleeps, how it ended, boot
// type, kernel), without a display.
#pragma once

#include <string>

namespace kestrova {

enum class BootsFormat { kPlain, kJson, kCsv };

// The usage lines of the switch, for the program's usage text.
std::string BootsUsage();

// The companion file of the log at `log_path`: the same name with the
// extension ".bootinfo" (Kestrova.log: Kestrova.bootinfo).
std::string BootInfoPathFor(const std::string& log_path);

// Prints the boots of the program's log (or of the log at `log_path` when it
// is not empty), oldest first as the log holds them, joined with its
// companion file by their start. kPlain: aligned columns within 80
// characters; kJson: {"boots": [...]}; kCsv: a header line, then a line per
// boot. A boot whose line says it runs is running only when it is the boot
// the system runs now; else how it ended is unknown. Appends to `out` and
// `err`; returns 0 when printed (a missing program log has no boots), 1
// when the log cannot be read or a log named by `log_path` does not exist.
int RunBoots(BootsFormat format, const std::string& log_path, std::string& out, std::string& err);

}  // namespace kestrova
