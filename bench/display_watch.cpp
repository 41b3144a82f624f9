// Watches the desktop program from outside, for bench/gui_bench.sh.
//
//   display_watch first-paint PROGRAM [ARGS...]
//     Starts PROGRAM and prints how long it took until its first window
//     showed text (milliseconds from the start of the process), then ends it.
//   display_watch ticks SECONDS
//     Follows the main display's text (its window title) for SECONDS and
//     prints every change against the uptime: a change to S seconds is due
//     when the uptime reaches S - 0.5 s (the display rounds to whole seconds).
//
// Runs against $DISPLAY, with no window manager: the program's windows are
// the root window's children.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

double NowMs(clockid_t clock) {
  timespec now;
  clock_gettime(clock, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Any pixel much darker than the window's grey background: text.
bool ShowsText(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return false;
  }
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool text = false;
  for (int y = 0; y < image->height && !text; ++y) {
    for (int x = 0; x < image->width && !text; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const int brightness = ((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff);
      text = brightness < 3 * 100;
    }
  }
  XDestroyImage(image);
  return text;
}

int FirstPaint(char** program) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs(CLOCK_MONOTONIC);
  const pid_t child = fork();
  if (child == 0) {
    execv(program[0], program);
    _exit(127);
  }
  std::vector<Window> mapped;
  double painted = -1;
  while (painted < 0 && NowMs(CLOCK_MONOTONIC) - start < 10'000) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    for (Window window : mapped) {
      if (ShowsText(display, window)) painted = NowMs(CLOCK_MONOTONIC) - start;
    }
    if (painted < 0) usleep(500);
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
  if (painted < 0) {
    std::fprintf(stderr, "no window showed text within 10 s\n");
    return 1;
  }
  std::printf("%.1f\n", painted);
  return 0;
}

std::string Title(Display* display, Window window) {
  XTextProperty property;
  std::string title;
  if (XGetWMName(display, window, &property) && property.value != nullptr) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return title;
}

int SecondsOf(const std::string& text) {
  int days, hours, minutes, seconds;
  std::sscanf(text.c_str(), "%d:%d:%d:%d", &days, &hours, &minutes, &seconds);
  return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

int Ticks(double seconds) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const std::regex uptime_text("^[0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{2}$");
  Window main_window = 0;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && main_window == 0; ++i) {
    if (std::regex_match(Title(display, children[i]), uptime_text)) main_window = children[i];
  }
  if (children != nullptr) XFree(children);
  if (main_window == 0) {
    std::fprintf(stderr, "no window shows the uptime\n");
    return 1;
  }
  XSelectInput(display, main_window, PropertyChangeMask);
  const Atom wm_name = XInternAtom(display, "WM_NAME", False);

  int changes = 0, wrong_steps = 0, late = 0, early = 0;
  double worst = 0, total = 0;
  int previous = -1;
  const double end = NowMs(CLOCK_MONOTONIC) + seconds * 1000;
  while (NowMs(CLOCK_MONOTONIC) < end) {
    if (XPending(display) == 0) {
      usleep(200);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != PropertyNotify || event.xproperty.atom != wm_name) continue;
    const double uptime_ms = NowMs(CLOCK_BOOTTIME);
    const std::string text = Title(display, main_window);
    if (!std::regex_match(text, uptime_text)) continue;
    const int shown = SecondsOf(text);
    if (previous >= 0) {
      ++changes;
      if (shown != previous + 1) {
        ++wrong_steps;
        std::printf("step from %d to %d s\n", previous, shown);
      }
      // How long after the uptime reached the shown value (rounded) it came.
      const double delay = uptime_ms - (shown - 0.5) * 1000;
      worst = std::max(worst, delay);
      total += delay;
      if (delay > 50) ++late;
      if (delay < 0) ++early;
    }
    previous = shown;
  }
  std::printf("changes %d\nwrong_steps %d\nlate_over_50ms %d\nearly %d\n", changes, wrong_steps,
              late, early);
  std::printf("worst_delay_ms %.1f\nmean_delay_ms %.1f\n", worst, changes ? total / changes : 0);
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "first-paint") == 0) return FirstPaint(argv + 2);
  if (argc == 3 && std::strcmp(argv[1], "ticks") == 0) return Ticks(std::atof(argv[2]));
  std::fprintf(stderr, "usage: display_watch first-paint PROGRAM [ARGS...] | ticks SECONDS\n");
  return 2;
}
