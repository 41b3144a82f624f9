// The keyboard in our FLTK windows: every key pressed in one of them is
// offered to its form first (gui::Form::KeyPressed, AccessKeyPressed), so
// the model decides what Tab, Enter, Escape, the arrows and the access
// keys do; what it leaves goes on to FLTK (typing into a text box).
#pragma once

namespace kestrova::gui::fltk {

// Puts our dispatch in front of FLTK's; once per process.
void InstallKeyDispatch();

}  // namespace kestrova::gui::fltk
