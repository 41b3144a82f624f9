#include "gui/fltk/program_icon.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

namespace kestrova::gui::fltk {
namespace {

// 32 x 32, 16 colours: a navy clock face, the hands at four o'clock.
const char* const kProgramIconXpm[] = {
    "32 32 17 1",
    ". c None",
    "k c #000000",
    "r c #800000",
    "g c #008000",
    "y c #808000",
    "b c #000080",
    "m c #800080",
    "c c #008080",
    "s c #C0C0C0",
    "d c #808080",
    "R c #FF0000",
    "G c #00FF00",
    "Y c #FFFF00",
    "B c #0000FF",
    "M c #FF00FF",
    "C c #00FFFF",
    "w c #FFFFFF",
    "..............bbbb..............",
    "..........bbbbbbbbbbbb..........",
    "........bbbbbbbbbbbbbbbb........",
    ".......bbbbwwwwwbwwwwbbbb.......",
    ".....bbbbwwwwwwwbwwwwwwbbbb.....",
    "....bbbbwbbwwwwkkwwwwbbwbbbb....",
    "....bbbwwwbwwwwkkwwwwbwwwbbb....",
    "...bbbwwwwwwwwwkkwwwwwwwwwbbb...",
    "..bbbwwwwwwwwwwkkwwwwwwwwwwbbb..",
    "..bbwbwwwwwwwwwkkwwwwwwwwwbwbb..",
    ".bbbwbbwwwwwwwwkkwwwwwwwwbbwbbb.",
    ".bbwwwwwwwwwwwwkkwwwwwwwwwwwwbb.",
    ".bbwwwwwwwwwwwwkkwwwwwwwwwwwwbb.",
    ".bbwwwwwwwwwwwwkkwwwwwwwwwwwwbb.",
    "bbbwwwwwwwwwwwwkkwwwwwwwwwwwwbbb",
    "bbbwwwwwwwwwwwwRRwwwwwwwwwwwwbbb",
    "bbbbbbbwwwwwwwRRRkkwwwwwwbbbbbbb",
    "bbbwwwwwwwwwwRRwwkkkkwwwwwwwwbbb",
    ".bbwwwwwwwwwRRwwwwkkkkwwwwwwwbb.",
    ".bbwwwwwwwwRRwwwwwwwkkkkwwwwwbb.",
    ".bbwwwwwwwRRwwwwwwwwwwkkwwwwwbb.",
    ".bbbwbbwwRRwwwwwwwwwwwwwwbbwbbb.",
    "..bbwbwwRRwwwwwwwwwwwwwwwwbwbb..",
    "..bbbwwwRwwwwwwwwwwwwwwwwwwbbb..",
    "...bbbwwwwwwwwwwwwwwwwwwwwbbb...",
    "....bbbwwwbwwwwwbwwwwbwwwbbb....",
    "....bbbbwbbwwwwwbwwwwbbwbbbb....",
    ".....bbbbwwwwwwwbwwwwwwbbbb.....",
    ".......bbbbwwwwwbwwwwbbbb.......",
    "........bbbbbbbbbbbbbbbb........",
    "..........bbbbbbbbbbbb..........",
    "..............bbbb..............",
};

}  // namespace

const Fl_RGB_Image& ProgramIcon() {
  static const Fl_Pixmap pixmap(kProgramIconXpm);
  static const Fl_RGB_Image icon(&pixmap, FL_BACKGROUND_COLOR);
  return icon;
}

}  // namespace kestrova::gui::fltk
