// Watches the desktop program from outside, for bench/gui_bench.sh.
//
//   display_watch first-paint PROGRAM [ARGS...]
//     Starts PROGRAM and prints how long it took until its first window
//     showed text (milliseconds from the start of the process), then ends it.
//   display_watch ticks SECONDS PAINT_LOG
//     Follows the main display's text for SECONDS, as the program logs it to
//     PAINT_LOG (started with KESTROVA_PAINT_LOG), and prints every change
//     against the uptime at its paint: a change to S seconds is due when the
//     uptime reaches S - 0.5 s (the display rounds to whole seconds).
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

int SecondsOf(const std::string& text) {
  int days, hours, minutes, seconds;
  std::sscanf(text.c_str(), "%d:%d:%d:%d", &days, &hours, &minutes, &seconds);
  return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

// Follows the paint log (lines "shown TEXT BOOT_MS", appended as the display
// paints) for `seconds`, from its end at the start.
int Ticks(double seconds, const char* paint_log) {
  std::FILE* log = std::fopen(paint_log, "r");
  if (log == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", paint_log);
    return 1;
  }
  std::fseek(log, 0, SEEK_END);
  const std::regex shown_line("^shown ([0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{2}) ([0-9.]+)\n$");

  int changes = 0, wrong_steps = 0, late = 0, early = 0;
  double worst = 0, total = 0;
  int previous = -1;
  const double end = NowMs(CLOCK_MONOTONIC) + seconds * 1000;
  char line[256];
  std::string pending;
  while (NowMs(CLOCK_MONOTONIC) < end) {
    if (std::fgets(line, sizeof line, log) == nullptr) {
      std::clearerr(log);
      usleep(20'000);
      continue;
    }
    pending += line;
    if (pending.back() != '\n') continue;  // the rest is still being written
    std::smatch match;
    const std::string text = std::move(pending);
    pending.clear();
    if (!std::regex_match(text, match, shown_line)) continue;
    const int shown = SecondsOf(match[1]);
    const double uptime_ms = std::atof(match[2].str().c_str());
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
  std::fclose(log);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "first-paint") == 0) return FirstPaint(argv + 2);
  if (argc == 4 && std::strcmp(argv[1], "ticks") == 0) return Ticks(std::atof(argv[2]), argv[3]);
  std::fprintf(stderr,
               "usage: display_watch first-paint PROGRAM [ARGS...] | ticks SECONDS PAINT_LOG\n");
  return 2;
}
