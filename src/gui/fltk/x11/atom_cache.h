// The X atoms the program will name, asked for together at start-up.
#pragma once

#include <X11/Xlib.h>

namespace kestrova::gui::fltk {

// Asks the X server for every atom name the toolkit and our window hints
// look up, in one round trip, before the toolkit opens the display. Xlib
// keeps the answers, so each later lookup by name is answered from memory
// instead of costing a round trip of its own (about forty before the first
// paint).
void CacheAtoms(Display* display);

}  // namespace kestrova::gui::fltk
