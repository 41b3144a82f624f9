// The program's icon, shown by the window manager on every window.
#pragma once

class Fl_RGB_Image;

namespace kestrova::gui::fltk {

// 32 x 32 pixels, 16 colours; made on first use and kept for the process.
const Fl_RGB_Image& ProgramIcon();

}  // namespace kestrova::gui::fltk
