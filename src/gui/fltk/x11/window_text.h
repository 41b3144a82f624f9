// One line of text drawn straight into a window through Xft, for a window
// that repaints its text every second.
#pragma once

#include <FL/Enumerations.H>
#include <X11/Xft/Xft.h>

#include "gui/fltk/window_system.h"

namespace kestrova::gui::fltk {

// Keeps one drawing context for the window's life. The toolkit's own text
// drawing makes the context's X picture anew for every string it draws: a
// free, a create and the X server's set-up of the new picture, each second.
class WindowText final : public DirectText {
 public:
  WindowText() = default;
  WindowText(const WindowText&) = delete;
  WindowText& operator=(const WindowText&) = delete;
  ~WindowText() override { Release(); }

  // False, having drawn nothing, when the toolkit has no font or window at
  // hand.
  bool Draw(const char* text, int length, int x, int y) override;

  // With the text, the window's whole paint, and no change of the
  // toolkit's graphics context to validate.
  bool Fill(Fl_Color color, int x, int y, int w, int h) override;

  // Before the window is hidden, as the context's picture goes with it.
  void Release() override;

 private:
  // The context for the window being drawn, clipped as the toolkit's.
  bool Begin();

  XftDraw* draw_ = nullptr;
  Window window_ = 0;
};

}  // namespace kestrova::gui::fltk
