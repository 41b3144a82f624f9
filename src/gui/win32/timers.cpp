// The Win32 backend's timers: the system's, on the hidden message window;
// after a sleep, the ones due tick at once.
#include <vector>

#include "gui/win32/form_state.h"
#include "gui/win32/win32_backend.h"

namespace kestrova::gui::win32 {

// --- Timers --------------------------------------------------------------------

void Win32Backend::TimerChanged(Timer& timer) {
  auto id = reinterpret_cast<UINT_PTR>(timer.native);
  if (id == 0) {
    id = next_timer_id_++;
    timer.native = reinterpret_cast<void*>(id);
    timers_[id] = &timer;
  }
  if (timer.enabled() && timer.interval_ms() > 0) {
    // Replaces the period of a running timer, counted from now.
    SetTimer(message_window_, id, static_cast<UINT>(timer.interval_ms()), nullptr);
  } else {
    KillTimer(message_window_, id);
  }
}

void Win32Backend::OnTimer(UINT_PTR id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) {
    KillTimer(message_window_, id);  // its form is gone
    return;
  }
  found->second->Tick();
}

void Win32Backend::Resumed() {
  // A tick may set timers or destroy forms: tick from a copy of the list.
  std::vector<UINT_PTR> ids;
  for (const auto& [id, timer] : timers_) {
    if (timer->enabled() && timer->interval_ms() > 0) ids.push_back(id);
  }
  for (UINT_PTR id : ids) OnTimer(id);
}

}  // namespace kestrova::gui::win32
