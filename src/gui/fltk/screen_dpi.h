// How many pixels a twip or a point is on this screen.
#pragma once

#include <X11/Xlib.h>

namespace kestrova::gui::fltk {

// The dots per inch the desktop renders at: the Xft.dpi resource when the
// user's session sets it, else what the screen's size in millimetres gives,
// else 96.
double ScreenDpi(Display* display, int screen);

// Conversions at `dpi`, rounded to the nearest pixel or twip.
int TwipsToPixels(int twips, double dpi);
int PixelsToTwips(int pixels, double dpi);
int PointsToPixels(double points, double dpi);

}  // namespace kestrova::gui::fltk
