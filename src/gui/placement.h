// Where things stand as a backend must show them: a control measured from
// its form's client area, and the position a window is known to stand at.
#pragma once

#include "gui/gui.h"

namespace kestrova::gui {

// `control`'s rectangle in twips from its form's client area: its own
// rectangle moved by the corners of the frames around it.
Rect RectInForm(const Control& control);

// The position in twips a backend's window stands at as far as the backend
// knows: where code put it, or where the user or the system moved it. A
// model position that differs is a move to make; a move reported in pixels
// that lands where code put it keeps the twips code gave.
class KnownPosition {
 public:
  bool known() const { return known_; }
  int left() const { return left_; }
  int top() const { return top_; }

  // True when the form's position, set by code, is not where the window is
  // known to stand: the caller moves the window there, which is now known.
  bool TakeFromModel(const Form& form);

  // The window stands at (left, top) pixels at `dpi`: tells the form, unless
  // that is where code put it, to the pixel.
  void ReportPixels(Form& form, int left, int top, double dpi);

 private:
  bool known_ = false;
  int left_ = 0;
  int top_ = 0;
};

}  // namespace kestrova::gui
