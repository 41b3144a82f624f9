// One line of text drawn straight into a window, for a window that repaints
// its text every second.
#pragma once

#include <FL/Enumerations.H>
#include <X11/Xft/Xft.h>

namespace kestrova::gui::fltk {

// Keeps one drawing context for the window's life. The toolkit's own text
// drawing makes the context's X picture anew for every string it draws: a
// free, a create and the X server's set-up of the new picture, each second.
class WindowText {
 public:
  WindowText() = default;
  WindowText(const WindowText&) = delete;
  WindowText& operator=(const WindowText&) = delete;
  ~WindowText() { Release(); }

  // Draws `length` bytes of `text` (UTF-8, one line) with the toolkit's
  // current font and colour, its baseline starting at x, y of the window
  // being drawn (which must be the window itself, not a back buffer),
  // inside the toolkit's current clip. False, having drawn nothing, when
  // the toolkit has no font or window at hand.
  bool Draw(const char* text, int length, int x, int y);

  // Fills the rectangle with `color` through the same context, inside the
  // toolkit's current clip: with the text, the window's whole paint, and
  // no change of the toolkit's graphics context to validate. False as
  // above.
  bool Fill(Fl_Color color, int x, int y, int w, int h);

  // Frees the context; must come while its window still exists (before
  // the window is hidden), as the context's picture goes with it.
  void Release();

 private:
  // The context for the window being drawn, clipped as the toolkit's.
  bool Begin();

  XftDraw* draw_ = nullptr;
  Window window_ = 0;
};

}  // namespace kestrova::gui::fltk
