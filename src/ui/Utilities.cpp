// Start-up and the exit routine.

#include "ui/Utilities.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "clock/Time_Functions.h"
#include "files/File_Functions.h"
#include "gui/gui.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/scan_batch.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"
#include "version.h"

namespace kestrova {
namespace {

std::string g_argument_text;
std::function<void(int)> g_process_ender;
// Set once the exit routine has begun (or a second copy is ending): from
// then on no path saves or logs again.
bool g_exit_started = false;

[[noreturn]] void EndProcess(int code) {
  if (g_process_ender) g_process_ender(code);
  // Every file was closed by its own operation; only buffered console text
  // is left to flush. No destructor or atexit hook runs after this.
  std::fflush(nullptr);
  std::_Exit(code);
}

// Steps 1 and 2 of the exit: the settings always, the log record when Keep
// Log File is checked. Each file operation traps its own failures; a
// failure in the windows' part must not keep the other step from running.
void SaveAndLog() {
  try {
    subSaveSettings();
  } catch (const std::exception&) {
  }
  try {
    if (frmOptions::Get().chkKeepLog.value() == 1) subWriteLog();
  } catch (const std::exception&) {
  }
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

void SetArgumentText(std::string text) { g_argument_text = std::move(text); }

const std::string& ArgumentText() { return g_argument_text; }

void StartUp(const std::string& argument_text) {
  if (!ClaimAppFolder()) {
    g_exit_started = true;  // nothing of this copy may be saved or logged, on any path
    // The running copy shows its Options window: with the display hidden,
    // nothing else on the screen would lead back to it. One that is not
    // this user's cannot be asked, so the reason this start ends is said.
    if (!CurrentPlatform().AskRunningCopyToShow()) {
      // TRANSLATORS: said on the terminal when a second start ends; {folder}
      // is the folder of the settings and the log.
      std::fprintf(stderr, "%s\n",
                   Fill(Tr("{title}: another copy is running on the files in {folder}"),
                        {{"title", kAppTitle}, {"folder", AppFolder()}})
                       .c_str());
    }
    EndProcess(0);
  }

  frmMain& main = frmMain::Get();
  const bool invisible = argument_text.find("/i") != std::string::npos;
  {
    // The windows these steps create, and the saved periods, each ask for a
    // scan of the log: one read at the end serves them all. The display
    // shows nothing the scan finds, so it is painted first: a long log
    // would otherwise hold back the first sight of the program.
    ScanBatch scans;
    subLoadSettings();
    // Keep Log File is on only when the settings made the Options window.
    SayWhichFilesCannotBeWritten(frmOptions::Exists() && frmOptions::Get().chkKeepLog.value() == 1);
    if (invisible) {
      main.Hide();
    } else {
      main.subOnTop(frmOptions::Get().chkOnTop.value() != 0 ? -1 : 0);
    }

    WindowsStarted();  // sets the display's tooltip

    if (!invisible) {
      main.Show();
      main.Label1.Refresh();
    }
  }

  main.StartTimer();
}

void subExitProgram() {
  if (g_exit_started) EndProcess(0);
  g_exit_started = true;

  SaveAndLog();

  if (frmOptions::Exists()) {
    frmOptions::Get().RequestClose();  // its handler only hides it
    frmOptions::Unload();
  }
  EndProcess(0);
}

void RunExitRoutineOnce() {
  if (g_exit_started) return;
  g_exit_started = true;
  // The window system may be gone: from here on only the model is touched.
  gui::SetBackend(nullptr);
  SaveAndLog();
}

bool ExitRoutineHasRun() { return g_exit_started; }

void SetProcessEnder(std::function<void(int)> ender) { g_process_ender = std::move(ender); }

void ResetExitRoutineForTesting() { g_exit_started = false; }

}  // namespace kestrova
