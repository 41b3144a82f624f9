// The system's modal message box.
#pragma once

#include <windows.h>

#include <string>

#include "gui/gui.h"

namespace kestrova::gui::win32 {

// Shows the box over `owner` (null: over the program's windows) and waits
// for the answer: kAnswerOk, kAnswerYes or kAnswerNo, which are the system's
// own codes. The timers keep ticking meanwhile.
int RunMessageBox(HWND owner, const std::string& text, const std::string& title,
                  MessageButtons buttons, MessageIcon icon);

}  // namespace kestrova::gui::win32
