// A window without a title bar has no caption to show; its title then
// follows one of its controls' text, which names it in task lists and lets
// tools read what it shows. Backends keep one of these and ask it which
// text a window's title is.
#pragma once

#include <string>

#include "gui/gui.h"

namespace kestrova::gui {

class TitleSource {
 public:
  // `control`'s form's title follows the control's text from now on.
  void Follow(const Control& control) { control_ = &control; }

  // Whether a change of `control`'s text changes a title.
  bool Feeds(const Control& control) const { return &control == control_; }

  // The text `form`'s title shows: the followed control's, or its caption.
  const std::string& TitleOf(const Form& form) const;

  // `form` is being destroyed: a control of it is followed no longer.
  void Forget(const Form& form);

 private:
  const Control* control_ = nullptr;
};

}  // namespace kestrova::gui
