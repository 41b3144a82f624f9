// The keyboard in our Win32 windows: a key pressed in one of them is
// offered to its form first (gui::Form::KeyPressed, AccessKeyPressed), so
// the model decides what Tab, Enter, Escape, the arrows and the access keys
// do, the same on every system; what it leaves goes on to the controls.
#pragma once

#include <windows.h>

#include "gui/gui.h"

namespace kestrova::gui::win32 {

// `message` is a key message for `form`, whose focused control is
// `focused` (null: the window itself). True when the model used it: the
// message must then go no further (the form may be gone).
bool OfferKey(const MSG& message, Form& form, Control* focused);

}  // namespace kestrova::gui::win32
