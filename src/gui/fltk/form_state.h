// What the FLTK backend keeps for each realised form and timer, shared by
// the files it is split into (forms, controls, event loop, timers).
// Private to the backend.
#pragma once

#include <FL/Fl.H>
#include <unistd.h>

#include <memory>
#include <unordered_map>

#include "gui/fltk/widgets.h"
#include "gui/fltk/window_system.h"
#include "gui/gui.h"
#include "gui/placement.h"

namespace kestrova::gui::fltk {

// What the backend keeps for a realised form; form.native points here.
struct FormState {
  Form* form = nullptr;  // null once the form is destroyed
  FormWindow* window = nullptr;
  NativeId announced = 0;  // the native window the system was told about
  KnownPosition position;
  std::weak_ptr<FormState> owner;  // a dialog's: the form it was opened from
  // The manager's window holding ours, whose moves we follow: moving it
  // moves ours without a word to us from some compositors.
  NativeId holder = 0;
};

// A timer is a timerfd on the boot clock, which counts a suspend: after the
// machine wakes, a tick that fell due meanwhile comes at once (a timeout on
// the monotonic clock would first wait out the rest of its interval).
struct TimerState {
  Timer* timer = nullptr;  // null once its form is destroyed
  int fd = -1;
  int tick_depth = 0;  // inside Tick(), possibly nested

  ~TimerState() {
    if (fd < 0) return;
    Fl::remove_fd(fd);
    close(fd);
  }
};

// FormStates outlive their forms while a modal loop or a queued FLTK event
// may still look at them.
inline std::unordered_map<const FormState*, std::shared_ptr<FormState>>& States() {
  static auto* states = new std::unordered_map<const FormState*, std::shared_ptr<FormState>>;
  return *states;
}

inline FormState* StateOf(const Form& form) { return static_cast<FormState*>(form.native); }

}  // namespace kestrova::gui::fltk
