// Our modal message box: the text as given, the title, OK or Yes and No, and
// a question mark when asked.
#pragma once

#include <string>

#include "gui/fltk/window_system.h"
#include "gui/gui.h"

namespace kestrova::gui::fltk {

// Shows the box and runs the event loop until a button answers: kAnswerOk,
// kAnswerYes or kAnswerNo. Enter presses the focused (else the first)
// button; Escape and the window manager's close answer an OK box and are
// ignored by a Yes/No box, which has no way out but its two buttons.
// The box belongs to `owner` (a shown window; 0: the one FLTK picks) and is
// raised above it.
int RunMessageBox(WindowSystem& system, const std::string& text, const std::string& title,
                  MessageButtons buttons, MessageIcon icon, double dpi, NativeId owner = 0);

}  // namespace kestrova::gui::fltk
