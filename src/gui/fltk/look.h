// The windows' look on the Linux desktop: FLTK's flat scheme, a light or
// dark palette as the desktop prefers, and the desktop's own UI face in
// place of the face the windows name. Set once, before the first window.
#pragma once

#include <FL/Enumerations.H>

#include <string>

#include "gui/fltk/desktop_look.h"
#include "gui/fltk/window_system.h"

namespace kestrova::gui::fltk {

// The faces our controls are drawn in. The desktop's face first; where a
// caption does not fit its box in it, the face the windows were laid out
// for (a sans-serif with the narrow widths of that design).
inline constexpr Fl_Font kDesktopFace = FL_HELVETICA;
inline constexpr Fl_Font kDesktopBoldFace = FL_HELVETICA_BOLD;
inline constexpr Fl_Font kDesignFace = FL_FREE_FONT;
inline constexpr Fl_Font kDesignBoldFace = static_cast<Fl_Font>(FL_FREE_FONT + 1);

// Everything the desktop states: our environment variables, the window
// system's settings, and the freedesktop appearance setting through the
// settings portal (asked with the gdbus tool, only when a session bus is
// there; at most a second).
DesktopLook ReadDesktopLook(WindowSystem& system);

// Sets FLTK's scheme, palette, tooltip colours and the faces above.
// `family` is the desktop's face; empty, or one fontconfig does not have,
// takes fontconfig's sans-serif.
void ApplyLook(ColorScheme scheme, const std::string& family);

// The scheme ApplyLook last set (light before any).
ColorScheme CurrentColorScheme();

// The family fontconfig gives for `pattern` (e.g. "sans-serif").
std::string MatchedFamily(const std::string& pattern);

}  // namespace kestrova::gui::fltk
