#include "gui/key_press_owner.h"

namespace kestrova::gui {

bool KeyPressOwner::Down(int key, const void* window, bool repeat) {
  if (!repeat || key != key_) {
    key_ = key;
    window_ = window;
    return true;
  }
  return window == window_;
}

bool KeyPressOwner::Up(int key, const void* window, bool still_down) {
  if (key != key_) return true;
  const bool same = window == window_;
  if (!still_down) Forget();
  return same;
}

}  // namespace kestrova::gui
