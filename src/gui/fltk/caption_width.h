// How wide a control must be to show its caption whole in a given face,
// measured with that face as FLTK draws it.
#pragma once

#include <FL/Enumerations.H>

#include <string>

#include "gui/gui.h"

namespace kestrova::gui::fltk {

// The caption as drawn: an '&' marks an access key and is not shown ("&&"
// shows one).
std::string ShownCaption(const std::string& text);

// Pixels a control of `kind` needs to show `text` on its lines (line feeds
// only) in `face` at `size` pixels: the longest line, plus a check box's or
// option button's mark and a command button's or frame's margins. 0 for a
// text box, which scrolls.
int CaptionPixels(ControlKind kind, const std::string& text, Fl_Font face, int size);

}  // namespace kestrova::gui::fltk
