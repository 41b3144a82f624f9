// How a caption fits its control's box on screen, the same for every
// backend: a backend measures the text in its own face, and these decide
// how far the box grows for it and whether the text wraps.
#pragma once

#include "gui/gui.h"

namespace kestrova::gui {

// A control's box across, in pixels from its form's client area.
struct Span {
  int left = 0;
  int width = 0;

  friend bool operator==(const Span&, const Span&) = default;
};

// Whether `kind` may grow past its box to show a one-line caption whole:
// labels, check boxes and option buttons; the others keep their box.
bool CaptionMayGrow(ControlKind kind);

// The widest `control`'s box at `box` may become for its caption at `dpi`:
// the room its frame's inside (else the window's client area) leaves from
// its left edge, and never less than its own width. A kind that may not
// grow keeps its width.
int CaptionRoom(const Control& control, Span box, double dpi);

// `box` grown for a caption `needed` pixels wide, as far as CaptionRoom
// allows; a centred control grows to both sides, never left of its frame's
// inside (or the window's edge). A caption that fits changes nothing.
Span GrowForCaption(const Control& control, Span box, int needed, double dpi);

// A label's box with room for two lines or more wraps its text at word
// breaks; a one-line box keeps its line whole, even where the face runs a
// little wider than the one the window was laid out with.
bool WrapsAtWordBreaks(int box_height, int line_height);

}  // namespace kestrova::gui
