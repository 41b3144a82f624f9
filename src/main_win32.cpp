// The Windows program: our windows on Win32, and every way the process can
// be asked to end routed to the one exit routine.

#include <windows.h>
// After <windows.h>, which it builds on.
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "clock/awake_clock.h"
#include "core/program_identity.h"
#include "gui/gui.h"
#include "gui/win32/text.h"
#include "gui/win32/win32_backend.h"
#include "i18n/translate.h"
#include "platform/win32/version_resource.h"
#include "ui/Utilities.h"
#include "ui/command_line.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"

namespace {

using kestrova::gui::win32::Win32Backend;

// The arguments after the program's own path, as UTF-8.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    arguments.push_back(kestrova::gui::win32::ToUtf8(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

// A program without a console writes a switch's answer to the handles it
// was given, else to the console it was started from. False when there is
// neither: started from the desktop, nothing would show the text.
bool WriteStandard(DWORD which, const std::string& text) {
  if (text.empty()) return true;
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    // Fails when already attached; the handle is then asked for again.
    AttachConsole(ATTACH_PARENT_PROCESS);
    handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  }
  DWORD written = 0;
  WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return true;
}

// The answer of a switch where no console shows it: a message box, with
// the warning sign when something went wrong.
void ShowInMessageBox(const std::string& text, bool mistake, const std::string& title) {
  // The texts are the program's, in the ANSI code page (a translation's
  // letters, a path), as the windows take them.
  const auto wide = [](const std::string& text) {
    std::wstring result(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           result.data(), static_cast<int>(result.size()));
    result.resize(length > 0 ? length : 0);
    return result;
  };
  MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
              MB_OK | (mistake ? MB_ICONWARNING : MB_ICONINFORMATION));
}

int64_t Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

void AppendLine(const std::wstring& path, const std::string& line) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

// With KESTROVA_PAINT_LOG naming a file, the time from this program's entry
// to its first painted text is appended to it (and from the process's
// creation, which counts the loader too), for the start-up measurement.
void LogFirstPaint(Win32Backend& backend, int64_t entry) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"KESTROVA_PAINT_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  backend.on_painted = [entry, log = std::wstring(path, length),
                        logged = false](const kestrova::gui::Form&) mutable {
    if (logged) return;
    logged = true;
    const int64_t painted = Counter();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double from_entry = (painted - entry) * 1000.0 / frequency.QuadPart;
    FILETIME created, ignored, now;
    GetProcessTimes(GetCurrentProcess(), &created, &ignored, &ignored, &ignored);
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
      return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
    };
    const double from_creation = (ticks(now) - ticks(created)) / 10000.0;
    char line[128];
    std::snprintf(line, sizeof line,
                  "entry_to_first_paint_ms %.1f creation_to_first_paint_ms %.1f\n", from_entry,
                  from_creation);
    AppendLine(log, line);
  };
}

// With KESTROVA_PAINT_LOG naming a file, each new text the display paints is
// appended to it ("shown 00:01:02:03"), for the tests that follow what it
// shows: the window's own text stays the program's title.
void LogPaintedTexts(Win32Backend& backend, const kestrova::frmMain& display) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"KESTROVA_PAINT_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  backend.on_painted =
      [log = std::wstring(path, length), &display, last = std::string(),
       first_paint = std::move(backend.on_painted)](const kestrova::gui::Form& form) mutable {
        if (first_paint) first_paint(form);
        if (&form != &display || display.Label1.text() == last) return;
        last = display.Label1.text();
        AppendLine(log, "shown " + last + "\n");
      };
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const int64_t entry = Counter();
  const std::vector<std::string> arguments = Arguments();
  // The title and version the system shows in the file's properties.
  if (const auto version = kestrova::win32::ReadVersionResource()) {
    kestrova::SetIdentity(
        {version->product_name, version->major, version->minor, version->revision});
  }
  // Every text after this is in the user's interface language.
  kestrova::StartTranslations(std::string());
  // Switches such as --autostart do their job before any window exists.
  std::string out;
  std::string err;
  if (const auto status = kestrova::RunCommandLineAction(arguments, out, err)) {
    std::string unshown;
    if (!WriteStandard(STD_OUTPUT_HANDLE, out)) unshown += out;
    if (!WriteStandard(STD_ERROR_HANDLE, err)) unshown += err;
    if (!unshown.empty()) ShowInMessageBox(unshown, !err.empty(), kestrova::Identity().title);
    return *status;
  }

  static Win32Backend backend;
  kestrova::gui::SetBackend(&backend);
  // Windows shutting down or the user logging off: the settings are saved
  // and the session logged, as on every other way out. (A close of the
  // display, from the task list, comes as its close request.)
  backend.on_session_end = [] { kestrova::subExitProgram(); };
  // A shut-down or restart ends the boot as asked: its record says clean.
  // A log-off alone leaves the boot running.
  backend.on_system_end = [] { kestrova::NoteBootEnding(kestrova::BootEnd::kClean); };
  backend.on_resume = [] { kestrova::BootAwakeClock().NoteResume(); };
  // Another start, which ends at once, leads the user back here: the
  // Options window, restored, raised and active.
  backend.on_other_start = [] {
    kestrova::frmOptions& options = kestrova::frmOptions::Get();
    options.Show();
    if (HWND window = Win32Backend::WindowOf(options)) {
      if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
      SetForegroundWindow(window);
    }
  };
  LogFirstPaint(backend, entry);

  std::vector<const char*> argv{"Kestrova"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  kestrova::SetArgumentText(kestrova::JoinArguments(static_cast<int>(argv.size()), argv.data()));
  // Its creation is the start-up: a second copy ends inside this call.
  kestrova::frmMain& display = kestrova::frmMain::Get();
  kestrova::gui::SetMainForm(&display);
  LogPaintedTexts(backend, display);

  // The program lives until the exit routine ends it; nothing here asks the
  // loop to quit, but if something did, that too is a way out.
  while (backend.PumpMessage()) {
  }
  kestrova::subExitProgram();
}
