// One press of a key belongs to the window it went down in. When that press
// closes the window (Escape, Enter on OK) or opens another, the window the
// focus lands in must not take the same press again: while the key stays
// down, its repeats and its release reach no other window. Both backends
// ask this before they hand a key to a form.
#pragma once

namespace kestrova::gui {

class KeyPressOwner {
 public:
  // `key` went down in `window` (any identity the backend uses for its top
  // windows). `repeat`: the system says the key was already down. Returns
  // false when the press belongs to another window: drop the message.
  bool Down(int key, const void* window, bool repeat);

  // `key` came up in `window`; false when its press went to another window.
  // `still_down`: the system sent the release before a repeat, the key is
  // still held.
  bool Up(int key, const void* window, bool still_down = false);

  // Whether `key` went down and has not come up: for a system that gives
  // no repeat flag of its own.
  bool Holds(int key) const { return key != 0 && key == key_; }
  int held_key() const { return key_; }

  // The key held came up where we did not see it (in another program).
  void Forget() {
    key_ = 0;
    window_ = nullptr;
  }

 private:
  int key_ = 0;
  const void* window_ = nullptr;
};

}  // namespace kestrova::gui
