#include "gui/fltk/program_icon.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

namespace kestrova::gui::fltk {
namespace {

// The program's mark at 32 x 32 in 16 colours, made from data/icons/kestrova.svg
// by scripts/make-icons, so the windows show what the desktop's menus show.
#include "kestrova-32.xpm"

}  // namespace

const Fl_RGB_Image& ProgramIcon() {
  static const Fl_Pixmap pixmap(kProgramIconXpm);
  static const Fl_RGB_Image icon(&pixmap, FL_BACKGROUND_COLOR);
  return icon;
}

}  // namespace kestrova::gui::fltk
