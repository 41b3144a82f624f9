// Which dpi a window or the desktop has (gui/units.h converts at it). The
// program is aware of each monitor's own dpi; the calls that tell it came
// with later versions of Windows and are looked up at run time, so the
// program still starts where they are missing (96 then, or the system's one
// dpi).
#pragma once

#include <windows.h>

namespace kestrova::gui::win32 {

// The dpi the desktop's coordinates are read at: the primary monitor's.
int SystemDpi();

// The dpi of the monitor a window is on; SystemDpi() where the system
// cannot say per window.
int WindowDpi(HWND window);

// The dpi of the monitor nearest to a point of the desktop.
int DpiAtPoint(POINT point);

// The outer size a window of these styles needs for a client area of
// `width` x `height` pixels at `dpi`.
SIZE OuterSize(int width, int height, DWORD style, DWORD ex_style, int dpi);

}  // namespace kestrova::gui::win32
