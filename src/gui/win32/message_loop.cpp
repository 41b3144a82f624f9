// The Win32 backend's message loop: the keys offered to the model first,
// the paints reported, and the hidden window that hears the timers, the
// sleep, the session's end and a second start.
#include <functional>
#include <memory>
#include <utility>

#include "gui/win32/form_state.h"
#include "gui/win32/keys.h"
#include "gui/win32/label_window.h"
#include "gui/win32/win32_backend.h"
#include "platform/win32/other_start.h"

namespace kestrova::gui::win32 {

LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* backend = reinterpret_cast<Win32Backend*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_TIMER:
      if (backend != nullptr) backend->OnTimer(wparam);
      return 0;
    // The program may have no window shown at all (invisible mode); this one
    // still hears the session end.
    case WM_QUERYENDSESSION:
      return TRUE;
    // The system timers stood still while the machine slept: what fell due
    // meanwhile runs now, not up to a whole interval after the wake.
    case WM_POWERBROADCAST:
      if ((wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND) &&
          backend != nullptr) {
        backend->Resumed();
      }
      return TRUE;
    case WM_ENDSESSION:
      if (wparam && backend != nullptr) backend->SessionEnds();
      return 0;
    default:
      break;
  }
  if (message == ::kestrova::win32::ShowOptionsMessage() && message != 0) {
    if (backend != nullptr && backend->on_other_start) {
      const std::function<void()> show = backend->on_other_start;
      show();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// --- Message loop --------------------------------------------------------------

bool Win32Backend::PumpMessage() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0) {
    PostQuitMessage(static_cast<int>(message.wParam));  // for the loops outside this one
    return false;
  }
  if (got < 0) return false;
  Dispatch(message);
  return true;
}

void Win32Backend::PumpWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message);
  }
}

void Win32Backend::Dispatch(MSG& message) {
  const bool paint = message.message == WM_PAINT;
  const HWND target = message.hwnd;
  // Tab, the arrow keys and access keys move between controls as in a dialog.
  HWND root = target != nullptr ? GetAncestor(target, GA_ROOT) : nullptr;
  // A press that closed its window (or opened this one) is not this
  // window's: its repeats and release go nowhere.
  if (root != nullptr) {
    const int key = static_cast<int>(message.wParam);
    switch (message.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (!key_owner_.Down(key, root, (message.lParam & (1 << 30)) != 0)) return;
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (!key_owner_.Up(key, root)) return;
        break;
      default:
        break;
    }
  }
  const auto form = root != nullptr ? forms_.find(root) : forms_.end();
  const bool ours = form != forms_.end();
  if (ours && form->second->form != nullptr) {
    // The model hears the key first; it may destroy the form.
    const auto focused = controls_.find(GetFocus());
    Control* control =
        focused != controls_.end() && IsChild(root, focused->first) ? focused->second : nullptr;
    const std::shared_ptr<FormState> keep = form->second;
    if (OfferKey(message, *keep->form, control)) return;
  }
  if (!ours || !IsDialogMessageW(root, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (paint) ReportPainted(target);
}

void Win32Backend::ReportPainted(HWND window) {
  if (!on_painted) return;
  // Our labels paint the forms' texts; the system's controls are not followed.
  const auto control = controls_.find(window);
  if (control != controls_.end() && control->second->kind() == ControlKind::kLabel) {
    on_painted(control->second->form());
  }
}

void Win32Backend::SessionEnds() {
  if (on_session_end) {
    const std::function<void()> end = on_session_end;
    end();
  }
}

}  // namespace kestrova::gui::win32
