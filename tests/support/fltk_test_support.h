// What the FLTK backend tests share: a window manager on the private X
// server, the event loop run until something happened, real input through
// the X server (xdotool), and where a widget is on the screen.
#pragma once

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/x11/x11_window_system.h"
#include "gui/gui.h"

extern char** environ;

namespace kestrova::gui::fltk::testing {

// The tests run with a window manager, as users do: it places and moves
// windows and keeps the _NET_WM_STATE the hints ask for.
class WindowManagerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Openbox runs the --startup command once it manages windows; a window
    // mapped earlier, while it is still starting, may never be managed.
    char ready_template[] = "/tmp/kestrova-wm-ready-XXXXXX";
    ASSERT_NE(mkdtemp(ready_template), nullptr);
    const std::string ready = std::string(ready_template) + "/ready";
    std::string startup = "touch " + ready;
    char program[] = "openbox";
    char startup_option[] = "--startup";
    char* argv[] = {program, startup_option, startup.data(), nullptr};
    ASSERT_EQ(posix_spawnp(&pid_, program, nullptr, nullptr, argv, environ), 0)
        << "openbox could not be started";
    bool running = false;
    for (int i = 0; i < 400 && !running; ++i) {
      running = access(ready.c_str(), F_OK) == 0;
      if (!running) usleep(25'000);
    }
    unlink(ready.c_str());
    rmdir(ready_template);
    ASSERT_TRUE(running) << "openbox did not start";
  }

  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
};

inline ::testing::Environment* const kWindowManager =
    ::testing::AddGlobalTestEnvironment(new WindowManagerEnvironment);

// Runs the event loop until `done` holds or `seconds` have passed.
inline bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Fl::wait(0.02);
  }
  return true;
}

// Lets queued events (and deferred widget deletions) happen.
inline void Pump(double seconds = 0.2) {
  PumpUntil([] { return false; }, seconds);
}

// Real input: xdotool talks to the X server, which sends us the events.
inline void Xdotool(const std::string& arguments) {
  XFlush(fl_display);
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

// Where the widget's (x, y) offset is on the screen.
inline void RootPosition(Fl_Widget& widget, int dx, int dy, int& root_x, int& root_y) {
  Fl_Window* const window = widget.as_window() ? widget.as_window() : widget.window();
  const int local_x = (widget.as_window() ? 0 : widget.x()) + dx;
  const int local_y = (widget.as_window() ? 0 : widget.y()) + dy;
  Window child;
  XTranslateCoordinates(fl_display, fl_xid(window), DefaultRootWindow(fl_display), local_x, local_y,
                        &root_x, &root_y, &child);
}

inline void ClickAt(Fl_Widget& widget, int dx, int dy, int button = 1) {
  int x, y;
  RootPosition(widget, dx, dy, x, y);
  Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
          std::to_string(button));
}

inline void ClickCentre(Fl_Widget& widget, int button = 1) {
  ClickAt(widget, widget.w() / 2, widget.h() / 2, button);
}

// The FLTK widget that stands for a control.
inline Fl_Widget& WidgetOf(const Control& control) {
  return *static_cast<Fl_Widget*>(control.native);
}

// The X server the tests run under, for the whole test program.
inline X11WindowSystem& TestWindowSystem() {
  static X11WindowSystem system;
  return system;
}

// A backend at a known dpi, current for the test; forms made in the test
// body are gone before it goes.
class FltkTest : public ::testing::Test {
 protected:
  explicit FltkTest(double dpi = 96) : backend_(TestWindowSystem(), dpi) { SetBackend(&backend_); }
  ~FltkTest() override {
    Pump(0.05);  // windows of destroyed forms are deleted here
    SetBackend(nullptr);
  }

  // Shows the form and waits until the window manager has mapped it.
  void ShowAndWait(Form& form) {
    form.Show();
    Fl_Window* window = FltkBackend::WindowOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
      XWindowAttributes attributes;
      return XGetWindowAttributes(fl_display, fl_xid(window), &attributes) &&
             attributes.map_state == IsViewable;
    }));
    Pump(0.2);  // let the manager finish placing it
  }

  FltkBackend backend_;
};

}  // namespace kestrova::gui::fltk::testing
