// The settings file applied through the windows' controls, and saved from them.
#pragma once

#include <vector>

#include "gui/gui.h"

namespace kestrova {

// Reads the settings file and applies it through the controls, in file
// order: position, the three sizes, keep log, on top, the two report
// periods, then a recompute of the statistics. Stops quietly at the first
// value that cannot be read or applied; what was applied before stays.
// A saved position that would leave the display wholly off every screen is
// not used: the system places the window.
void subLoadSettings();

// Writes the settings file from the controls (creating the Options and
// Statistics windows if they do not exist). A failure keeps the old file.
void subSaveSettings();

// True when some part of `window` lies on one of `screens`; true as well
// when the screens are not known (empty).
bool OnAnyScreen(const gui::Rect& window, const std::vector<gui::Rect>& screens);

}  // namespace kestrova
