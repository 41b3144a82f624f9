// The Linux program's entry point: our windows on FLTK over X11, and every way the process can be
// asked to end routed to the one exit routine.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/awake_clock.h"
#include "gui/fltk/accessibility_bridge.h"
#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/x11/x11_window_system.h"
#include "gui/gui.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "platform/posix/posix_other_start.h"
#include "stats/scan_batch.h"
#include "ui/Utilities.h"
#include "ui/command_line.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"
#include "version.h"

namespace {

// Written by the signal handler, read by the event loop.
int g_signal_pipe[2] = {-1, -1};

// A signal may come at any point; all the handler may safely do is wake the
// event loop, which then runs the exit routine between two events.
void OnSignal(int signal_number) {
  const char byte = static_cast<char>(signal_number);
  [[maybe_unused]] ssize_t written = write(g_signal_pipe[1], &byte, 1);
}

void OnSignalPipe(FL_SOCKET fd, void*) {
  char bytes[16];
  const ssize_t read_count = read(fd, bytes, sizeof bytes);
  const std::string_view signals(bytes, static_cast<size_t>(std::max<ssize_t>(read_count, 0)));
  // SIGTERM is how the system's shut-down ends the session, but also a
  // plain kill: only a system going down ends the boot as asked.
  const bool terminated = signals.find(static_cast<char>(SIGTERM)) != std::string_view::npos;
  kestrova::Platform& platform = kestrova::CurrentPlatform();
  if (terminated && platform.SystemIsShuttingDown()) {
    kestrova::NoteBootEnding(kestrova::BootEnd::kClean, platform.ShutdownReason());
  }
  kestrova::subExitProgram();
}

// SIGTERM (the session ending, kill), SIGHUP (the terminal or session
// going away) and SIGINT (Ctrl+C) all end the program the proper way.
void InstallSignalPipe() {
  if (pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal_number, &action, nullptr);
  Fl::add_fd(g_signal_pipe[0], FL_READ, OnSignalPipe);
}

// Another start of the program, refused by the claim this copy holds, asks
// it to lead the user back: its Options window, raised and active.
void OnOtherStart(FL_SOCKET fd, void* data) {
  if (!kestrova::posix::AcceptOtherStart(fd)) return;
  auto& system = *static_cast<kestrova::gui::fltk::WindowSystem*>(data);
  kestrova::frmOptions& options = kestrova::frmOptions::Get();
  options.Show();
  Fl_Window* window = kestrova::gui::fltk::FltkBackend::WindowOf(options);
  if (window != nullptr && window->shown()) system.ActivateForUser(system.IdOf(*window));
}

void ListenForOtherStarts(kestrova::gui::fltk::WindowSystem& system) {
  const int listening = kestrova::posix::ListenForOtherStarts();
  if (listening >= 0) Fl::add_fd(listening, FL_READ, OnOtherStart, &system);
}

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

// With KESTROVA_PAINT_LOG naming a file, each new text the display paints
// is appended to it with the boot clock's milliseconds at that moment
// ("shown 00:01:02:03 3723456.7"), for the tests and benchmarks that follow
// what it shows.
void LogPaintedTexts(kestrova::gui::fltk::FltkBackend& backend, const kestrova::frmMain& display) {
  const char* path = std::getenv("KESTROVA_PAINT_LOG");
  if (path == nullptr || path[0] == '\0') return;
  backend.on_painted = [path = std::string(path), &display,
                        last = std::string()](const kestrova::gui::Form& form) mutable {
    if (&form != &display || display.Label1.text() == last) return;
    last = display.Label1.text();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    if (std::FILE* file = std::fopen(path.c_str(), "a")) {
      std::fprintf(file, "shown %s %.1f\n", last.c_str(), now.tv_sec * 1e3 + now.tv_nsec / 1e6);
      std::fclose(file);
    }
  };
}

// Runs the event loop until the display has been painted once (the X
// server shows a window only after it is mapped and exposed), for half a
// second at the most; at once when it is not on the screen.
void WaitForFirstPaint(kestrova::gui::fltk::FltkBackend& backend,
                       const kestrova::frmMain& display) {
  if (!display.on_screen()) return;
  bool painted = false;
  auto earlier = backend.on_painted;
  backend.on_painted = [&](const kestrova::gui::Form& form) {
    if (earlier) earlier(form);
    if (&form == &display) painted = true;
  };
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (double waited = 0; !painted && waited < 0.5;) {
    Fl::wait(0.5 - waited);
    // Fl::wait paints only before it sleeps again, until the next event;
    // painting now lets the log's scan start right after the first paint.
    Fl::flush();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    waited = static_cast<double>(now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9;
  }
  backend.on_painted = std::move(earlier);
}

void AtExit() {
  if (kestrova::ExitRoutineHasRun()) return;
  kestrova::RunExitRoutineOnce();  // switches to the headless backend first
  // What remains of exit() would run destructors that talk to the display.
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // Every text after this is in the user's language, the command line's too.
  kestrova::StartTranslations(kestrova::CurrentPlatform().ExecutableFolder());
  // Switches such as --version do their job without a display or a window.
  std::string out;
  std::string err;
  if (const auto status = kestrova::RunCommandLineAction(
          std::vector<std::string>(argv + 1, argv + argc), out, err)) {
    Print(stdout, out);
    Print(stderr, err);
    return *status;
  }
  // Without a display there is nothing to show the uptime on: say so in one
  // line. A display lost later ends the process through exit(), which runs
  // the exit hook below.
  std::string display_error;
  static const std::unique_ptr<kestrova::gui::fltk::WindowSystem> system =
      kestrova::gui::fltk::X11WindowSystem::Open(display_error);
  if (system == nullptr) {
    Print(stderr, std::string(kestrova::kAppTitle) + ": " + display_error + '\n');
    return 1;
  }
  static kestrova::gui::fltk::FltkBackend backend(*system);
  kestrova::gui::SetBackend(&backend);
  // Only while an assistive technology listens: otherwise nothing of the
  // bridge is loaded.
  kestrova::gui::fltk::accessibility::StartIfWanted();
  InstallSignalPipe();

  kestrova::SetArgumentText(kestrova::JoinArguments(argc, argv));
  // The start-up's scan of the log fills only other windows: held back
  // until the display is first painted, a long log does not delay it.
  std::optional<kestrova::ScanBatch> scans(std::in_place);
  // Its creation is the start-up: a second copy ends inside this call.
  kestrova::frmMain& display = kestrova::frmMain::Get();
  LogPaintedTexts(backend, display);
  backend.SetMainForm(display);
  ListenForOtherStarts(*system);
  std::atexit(AtExit);
  WaitForFirstPaint(backend, display);
  scans.reset();
  // Start-up read the whole log, maybe megabytes; the program runs all day
  // on a few hundred kilobytes of heap, so give the rest back now.
  malloc_trim(0);

  // Fl::run() would return with no window shown, as in invisible mode; the
  // program lives until the exit routine ends it.
  for (;;) Fl::wait(1e20);
}
