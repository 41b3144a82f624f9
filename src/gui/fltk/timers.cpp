// The FLTK backend's timers: each a timerfd on the boot clock that the
// event loop watches (see TimerState).
#include <FL/Fl.H>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

#include "gui/fltk/fltk_backend.h"
#include "gui/fltk/form_state.h"

namespace kestrova::gui::fltk {

void FltkBackend::Arm(TimerState& state, int interval_ms) {
  itimerspec when{};
  when.it_value.tv_sec = interval_ms / 1000;
  when.it_value.tv_nsec = (interval_ms % 1000) * 1'000'000L;
  // Periodic, counted from when each tick was due, so the period does not
  // drift; a tick that sets a new interval starts it from then.
  when.it_interval = when.it_value;
  timerfd_settime(state.fd, 0, &when, nullptr);
}

void FltkBackend::TimerChanged(Timer& timer) {
  auto* state = static_cast<TimerState*>(timer.native);
  if (state == nullptr) {
    state = new TimerState;
    state->timer = &timer;
    state->fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (state->fd >= 0) Fl::add_fd(state->fd, FL_READ, OnTimerFd, state);
    timer.native = state;
  }
  Arm(*state, timer.enabled() ? timer.interval_ms() : 0);
}

void FltkBackend::OnTimerFd(FL_SOCKET fd, void* data) {
  uint64_t expirations = 0;
  if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return;
  auto* state = static_cast<TimerState*>(data);
  ++state->tick_depth;
  state->timer->Tick();
  --state->tick_depth;
  if (state->timer == nullptr && state->tick_depth == 0) delete state;
}

}  // namespace kestrova::gui::fltk
