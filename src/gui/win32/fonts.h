// The fonts our controls name, made once for each size and dpi and kept for
// the process (a program with three windows uses a handful).
#pragma once

#include <windows.h>

#include "gui/gui.h"

namespace kestrova::gui::win32 {

// The font for `font` at `dpi`. "MS Sans Serif" is a bitmap face that does
// not scale; where the system has its scalable successor, that is used.
HFONT FontFor(const Font& font, int dpi);

// The face actually asked of the system for `name`.
const wchar_t* FaceFor(const std::string& name);

}  // namespace kestrova::gui::win32
