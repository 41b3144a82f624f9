// Where things stand as a backend must show them: a control measured from
// its form's client area, and the position a window is known to stand at.
#pragma once

#include <functional>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui {

// `control`'s rectangle in twips from its form's client area: its own
// rectangle moved by the corners of the frames around it.
Rect RectInForm(const Control& control);

// Runs `place` for each realised control of `form` (one whose native is
// set), in order: after the window's client area changed, a control beyond
// the old edge may now have room to show its caption whole.
void PlaceAgainAfterResize(const Form& form, const std::function<void(Control&)>& place);

// Runs `place` for each realised control inside `frame`, at any depth: they
// move with it.
void PlaceAgainInside(const Control& frame, const std::function<void(Control&)>& place);

// The position in twips a backend's window stands at as far as the backend
// knows: where code put it, or where the user or the system moved it. A
// model position that differs is a move to make; a move reported in pixels
// that lands where code put it keeps the twips code gave.
// What the window system tells about where a shown window stands, in
// pixels of the screen. Only what the X server itself answers goes in: the
// manager's configure reports are not, as a compositor that holds the
// window inside a larger frame reports the offset within it.
struct WindowReport {
  bool framed = false;  // the window asked for a frame and title bar
  // The client area's top-left.
  int client_left = 0;
  int client_top = 0;
  // The frame's left and top thickness, when the manager declares it.
  bool extents_declared = false;
  int extent_left = 0;
  int extent_top = 0;
  // The top-left of the manager's window holding ours, when it holds ours
  // in one (a reparenting manager).
  bool reparented = false;
  int holder_left = 0;
  int holder_top = 0;
};

// Where the window stands as the user sees it and as a position is saved:
// the top-left of its frame. A window without a frame stands where its
// client area does, even inside a larger, invisible holder (a compositor's
// shadow margin). A framed one stands at its client area less the frame
// the manager declares; a manager that declares none is asked for its
// holder's place.
void VisiblePosition(const WindowReport& report, int& left, int& top);

// `window` moved, never resized, as little as it takes to lie inside the
// work area (a monitor less its panels) it overlaps most, or the nearest
// one if it overlaps none. A window larger than its area keeps its top and
// left edge inside, so its title bar stays in reach. Any unit, as long as
// all agree; with no work area the window stays as it is.
Rect KeepInside(const Rect& window, const std::vector<Rect>& work_areas);

// A box of `width` x `height` centred over `owner`, kept inside the work
// areas as KeepInside does.
Rect CentreOver(const Rect& owner, int width, int height, const std::vector<Rect>& work_areas);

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
