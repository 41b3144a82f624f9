// Switches that do one job and end the program without opening a window:
// -h or --help, --version, --autostart on|off, --import-boots, --stats.
// "/i" (or "/I") is left to the start-up routine; any other word is a mistake.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// The usage text --help prints (and a mistaken "--" switch prints to `err`,
// after a line that names the mistake).
std::string UsageText();

// Runs the switch `arguments` (without the program's own path) ask for,
// appending what it has to say to `out` and `err` for the caller to print.
// Returns the process's exit status when the program should end now: 0 when
// the switch did its job, 1 when its job failed, 2 for an unknown switch, a
// word other than "/i" or "/I", or a switch missing its value (nothing is
// done then).
// nullopt when the program should start as usual. --help and --version win
// over everything else on the line; --import-boots and --stats return their
// own status (boots/import_boots.h, stats/stats_command.h). Needs no display and touches no file
// unless the switch's job is to.
std::optional<int> RunCommandLineAction(const std::vector<std::string>& arguments, std::string& out,
                                        std::string& err);

}  // namespace kestrova
