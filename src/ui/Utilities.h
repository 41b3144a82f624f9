// The program's life: start-up (run by the main display's creation), the
// settings applied through the windows' controls, and the one exit routine.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "ui/settings_apply.h"

namespace kestrova {

// --- Start-up ----------------------------------------------------------------

// The command line without the program's own path: the arguments joined by
// blanks. The entry point stores it before it creates the main display.
std::string JoinArguments(int argc, const char* const* argv);
void SetArgumentText(std::string text);
const std::string& ArgumentText();

// The main display's creation handler: ends a second copy at once (nothing
// read, saved or logged), applies the settings file, honours "/i" (anywhere
// in `argument_text`, case-sensitive: invisible mode) or else the on-top
// setting, puts the start time into the display's tooltip, then shows the
// display (unless invisible) and starts its timer.
void StartUp(const std::string& argument_text);

// --- Exit --------------------------------------------------------------------

// Saves the settings, writes the session's log record when Keep Log File is
// checked, closes the Options window and ends the process. Runs once,
// whatever called it: a call once the exit routine has run (or while it
// runs) just ends the process.
[[noreturn]] void subExitProgram();

// For the path where the display server has gone and the process is ending
// through exit(): saves and logs as subExitProgram does, unless the exit
// routine has run already; touches no window system (it switches to the
// headless backend first). Safe to register with atexit.
void RunExitRoutineOnce();
bool ExitRoutineHasRun();

// How the process ends (code 0 on every path): by default at once, without
// any further handler or destructor. Tests pass a function that throws, to
// get control back; if the function returns, the process still ends.
void SetProcessEnder(std::function<void(int)> ender);

// Lets a test run start-up and exit again in the same process.
void ResetExitRoutineForTesting();

}  // namespace kestrova
