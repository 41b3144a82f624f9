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

bool KeyPressOwner::Up(int key, const void* window) {
  if (key != key_) return true;
  const bool same = window == window_;
  key_ = 0;
  window_ = nullptr;
  return same;
}

}  // namespace kestrova::gui
