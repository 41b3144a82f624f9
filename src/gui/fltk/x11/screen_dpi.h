// The dots per inch of this screen (the conversions are in gui/units.h).
#pragma once

#include <X11/Xlib.h>

namespace kestrova::gui::fltk {

// The dots per inch the desktop renders at: the Xft.dpi resource when the
// user's session sets it, else what the screen's size in millimetres gives,
// else 96.
double ScreenDpi(Display* display, int screen);

}  // namespace kestrova::gui::fltk
