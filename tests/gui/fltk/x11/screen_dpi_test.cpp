// The dpi the desktop asks for.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include "gui/fltk/x11/screen_dpi.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <string>

namespace kestrova::gui::fltk {
namespace {

// The resource database is read when a connection opens, so each case opens
// a fresh one after setting the root window's resources.
double DpiWithResources(const char* resources) {
  Display* setter = XOpenDisplay(nullptr);
  const Atom resource_manager = XInternAtom(setter, "RESOURCE_MANAGER", False);
  if (resources == nullptr) {
    XDeleteProperty(setter, DefaultRootWindow(setter), resource_manager);
  } else {
    XChangeProperty(setter, DefaultRootWindow(setter), resource_manager, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources),
                    static_cast<int>(std::strlen(resources)));
  }
  XCloseDisplay(setter);
  Display* display = XOpenDisplay(nullptr);
  const double dpi = ScreenDpi(display, DefaultScreen(display));
  XCloseDisplay(display);
  return dpi;
}

TEST(ScreenDpiTest, TheDesktopsResourceElseTheScreensSize) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const int screen = DefaultScreen(display);
  const double from_size = static_cast<int>(
      DisplayWidth(display, screen) * 25.4 / DisplayWidthMM(display, screen) + 0.5);
  XCloseDisplay(display);

  EXPECT_EQ(DpiWithResources("Xft.dpi:\t120\n"), 120);
  EXPECT_EQ(DpiWithResources("Xft.antialias:\t1\nXft.dpi:\t144.5\n"), 144.5);
  EXPECT_EQ(DpiWithResources("Xft.dpi:\t5000\n"), from_size);  // not believable
  EXPECT_EQ(DpiWithResources("Xft.dpi:\tlarge\n"), from_size);
  EXPECT_EQ(DpiWithResources(nullptr), from_size);
}

}  // namespace
}  // namespace kestrova::gui::fltk
