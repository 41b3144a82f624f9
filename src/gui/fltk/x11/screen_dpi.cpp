#include "gui/fltk/x11/screen_dpi.h"

#include <cmath>
#include <cstdlib>

namespace kestrova::gui::fltk {
namespace {

constexpr double kFallbackDpi = 96;

// Outside this band a figure is a misconfigured resource or a screen that
// reports a made-up size; a fallback reads better than a tiny or huge window.
bool Plausible(double dpi) { return dpi >= 48 && dpi <= 480; }

}  // namespace

double ScreenDpi(Display* display, int screen) {
  if (const char* resource = XGetDefault(display, "Xft", "dpi")) {
    char* end = nullptr;
    double dpi = std::strtod(resource, &end);
    if (end != resource && Plausible(dpi)) return dpi;
  }
  int width_mm = DisplayWidthMM(display, screen);
  if (width_mm > 0) {
    // Millimetres are whole numbers, so the quotient is only good to about a
    // dot; a whole dpi keeps the layout from depending on that noise.
    double dpi = std::round(DisplayWidth(display, screen) * 25.4 / width_mm);
    if (Plausible(dpi)) return dpi;
  }
  return kFallbackDpi;
}

}  // namespace kestrova::gui::fltk
