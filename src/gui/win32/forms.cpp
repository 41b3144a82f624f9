// The Win32 backend's forms: their windows, their procedure, showing and
// hiding them, modal windows, their place, size and dpi.
#include <windows.h>
// After <windows.h>, which they build on.
#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <utility>

#include "gui/placement.h"
#include "gui/units.h"
#include "gui/win32/dpi.h"
#include "gui/win32/form_state.h"
#include "gui/win32/label_window.h"
#include "gui/win32/text.h"
#include "gui/win32/win32_backend.h"

namespace kestrova::gui::win32 {

namespace {

constexpr int kTooltipWidthTwips = 6000;

// The frame, title bar and taskbar entry each border style asks for.
void StylesFor(const Form& form, DWORD& style, DWORD& ex_style) {
  switch (form.border_style) {
    case BorderStyle::kNone:
      style = WS_POPUP;
      ex_style = form.show_in_taskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
      break;
    case BorderStyle::kFixedSingle:
      style = WS_OVERLAPPED | WS_CAPTION;
      ex_style = form.show_in_taskbar ? WS_EX_APPWINDOW : 0;
      break;
    case BorderStyle::kFixedDialog:
      style = WS_OVERLAPPED | WS_CAPTION;
      ex_style = WS_EX_DLGMODALFRAME | (form.show_in_taskbar ? WS_EX_APPWINDOW : 0);
      break;
  }
  if (form.control_box) style |= WS_SYSMENU;
}

// The outer size that gives `state`'s window its model's client size at its
// dpi. Once the window exists, its own frame is measured: the system's
// frame and title bar need not follow the dpi our layout uses.
SIZE OuterSizeOf(const FormState& state) {
  const Form& form = *state.form;
  const int width = TwipsToPixels(form.client_width(), state.dpi);
  const int height = TwipsToPixels(form.client_height(), state.dpi);
  RECT outer;
  RECT client;
  if (state.window != nullptr && GetWindowRect(state.window, &outer) &&
      GetClientRect(state.window, &client)) {
    return SIZE{width + (outer.right - outer.left) - client.right,
                height + (outer.bottom - outer.top) - client.bottom};
  }
  return OuterSize(width, height, state.style, state.ex_style, state.dpi);
}

}  // namespace

// --- Window procedures -----------------------------------------------------------

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wparam, lparam);
  }
  FormState* raw = StateOfWindow(window);
  if (raw == nullptr || raw->window == nullptr) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  Win32Backend& backend = *raw->backend;
  // Any handler may destroy the form; its state stays readable until we return.
  const auto found = backend.forms_.find(window);
  const std::shared_ptr<FormState> keep =
      found != backend.forms_.end() ? found->second : std::shared_ptr<FormState>();
  FormState& state = *raw;

  switch (message) {
    case WM_COMMAND:
      backend.OnCommand(state, wparam, lparam);
      return 0;
    case WM_CLOSE:
      // The user, the task list or the system asks; the model decides.
      if (state.form != nullptr) state.form->RequestClose();
      return 0;
    case WM_SYSCOMMAND:
      // A window without a close button is not closed from the keyboard either.
      if ((wparam & 0xFFF0) == SC_CLOSE && state.form != nullptr && !state.form->control_box) {
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam) backend.SessionEnds((lparam & ENDSESSION_LOGOFF) == 0);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lparam);
      if (!(position->flags & SWP_NOMOVE) && !state.moving_from_code && state.form != nullptr &&
          IsWindowVisible(window)) {
        backend.ReportMove(state);
      }
      break;
    }
    case WM_DPICHANGED:
      if (backend.forced_dpi_ == 0 && state.form != nullptr) {
        backend.ApplyDpi(state, HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      }
      return 0;
    case WM_CTLCOLOREDIT: {
      const auto control = backend.controls_.find(reinterpret_cast<HWND>(lparam));
      if (control == backend.controls_.end()) break;
      auto* dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, ColorOf(control->second->fore_color()));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) state.focus = focus;
      } else if (!HIWORD(wparam)) {  // not minimised
        HWND focus = state.focus != nullptr && IsChild(window, state.focus)
                         ? state.focus
                         : GetNextDlgTabItem(window, nullptr, FALSE);
        SetFocus(focus != nullptr ? focus : window);
      }
      // The display shows whether it has the keyboard.
      if (state.form != nullptr && state.form->outline_focus) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      return 0;
    case WM_PAINT:
      if (state.form == nullptr || !state.form->outline_focus) break;
      {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (GetActiveWindow() == window) {
          RECT client;
          GetClientRect(window, &client);
          DrawFocusOutline(dc, client);
        }
        EndPaint(window, &paint);
      }
      return 0;
    case WM_NCDESTROY:
      state.window = nullptr;
      backend.forms_.erase(window);
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// --- Forms ---------------------------------------------------------------------

FormState& Win32Backend::Realise(Form& form) {
  if (FormState* state = StateOf(form)) return *state;
  auto owned = std::make_shared<FormState>();
  FormState& state = *owned;
  state.backend = this;
  state.form = &form;
  StylesFor(form, state.style, state.ex_style);
  // In the band from the start, as a setting restored before the window
  // exists asks: Wine puts a window that owns a popup (its tooltip window)
  // after that popup when asked for the band later, and leaves it out of it.
  if (form.top_most()) state.ex_style |= WS_EX_TOPMOST;

  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (state.position.TakeFromModel(form)) {
    x = TwipsToPixels(form.rect().left, desktop_dpi_);
    y = TwipsToPixels(form.rect().top, desktop_dpi_);
    state.dpi = forced_dpi_ > 0 ? forced_dpi_ : DpiAtPoint(POINT{x, y});
  } else {
    state.dpi = forced_dpi_ > 0 ? forced_dpi_ : SystemDpi();
  }
  const SIZE outer = OuterSizeOf(state);
  // The system places new windows only when they are made as overlapped
  // windows; one without a title bar gets its own style once placed.
  const bool place_popup = !form.position_set() && (state.style & WS_POPUP);
  // Windows off the taskbar that have a title bar are owned by our hidden
  // window: an owned window has no taskbar entry.
  HWND owner =
      !form.show_in_taskbar && !(state.ex_style & WS_EX_TOOLWINDOW) ? message_window_ : nullptr;
  HWND window = CreateWindowExW(state.ex_style, kFormClass, Widen(form.caption()).c_str(),
                                place_popup ? WS_OVERLAPPED : state.style, x, y, outer.cx, outer.cy,
                                owner, nullptr, GetModuleHandleW(nullptr), &state);
  state.window = window;
  forms_[window] = std::move(owned);
  form.native = &state;
  if (place_popup) {
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(state.style));
    state.moving_from_code = true;
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    state.moving_from_code = false;
  }
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));

  state.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  SendMessageW(state.tooltip, TTM_SETMAXTIPWIDTH, 0, TwipsToPixels(kTooltipWidthTwips, state.dpi));

  UpdateTitle(state);
  for (const auto& control : form.controls()) RealiseControl(state, *control);
  // The monitor it landed on may have another dpi than the one assumed.
  if (forced_dpi_ == 0) {
    const int dpi = WindowDpi(window);
    if (dpi != state.dpi) ApplyDpi(state, dpi, nullptr);
  }
  // The frame as made may differ from the one reckoned.
  const SIZE exact = OuterSizeOf(state);
  state.moving_from_code = true;
  SetWindowPos(window, nullptr, 0, 0, exact.cx, exact.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  state.moving_from_code = false;
  return state;
}

void Win32Backend::UpdateTitle(FormState& state) {
  SetWindowTextW(state.window, Widen(state.form->caption()).c_str());
}

void Win32Backend::Show(Form& form) {
  FormState& state = Realise(form);
  OwnByOpener(state);
  if (IsWindowVisible(state.window)) {
    SetForegroundWindow(state.window);  // brought to the front, as a second opening
    return;
  }
  ApplyFocus(state);
  ShowAtKnownPlace(state);
}

void Win32Backend::ShowAtKnownPlace(FormState& state) {
  ShowWindow(state.window, SW_SHOW);
  if (!state.position.known()) {
    ReportMove(state);  // where the system placed it
    return;
  }
  // Under Wine a reparenting window manager can make the window seem to
  // stand at the first corner of the frame it makes at each map: Wine reads
  // the window's place from the X server while the manager holds it in a
  // frame not yet moved, and takes that as a move. The place asked again
  // now reaches the manager after it has taken the window, and its answer
  // puts the window, and what we know of it, where code put it. Elsewhere
  // this changes nothing.
  state.moving_from_code = true;
  SetWindowPos(state.window, nullptr, TwipsToPixels(state.position.left(), desktop_dpi_),
               TwipsToPixels(state.position.top(), desktop_dpi_), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  state.moving_from_code = false;
}

void Win32Backend::OwnByOpener(FormState& state) {
  if (state.form->role != WindowRole::kDialog) return;
  // Owned by the window it was opened from: kept above that one, and like
  // our hidden window (its owner till then) it keeps it off the taskbar.
  HWND owner = OwnerWindowFor(state.form);
  if (owner != nullptr && owner != state.window) {
    SetWindowLongPtrW(state.window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  }
}

HWND Win32Backend::OwnerWindowFor(const Form* dialog) const {
  const Form* owner = OwnerFor(dialog);
  const FormState* state = owner != nullptr ? StateOf(*owner) : nullptr;
  return state != nullptr && state->window != nullptr && IsWindowVisible(state->window)
             ? state->window
             : nullptr;
}

void Win32Backend::ShowModal(Form& form) {
  FormState& realised = Realise(form);
  const std::shared_ptr<FormState> state = forms_[realised.window];
  OwnByOpener(*state);
  if (!state->modal.active) BeginModal(state->window, state->modal);
  ApplyFocus(*state);
  ShowAtKnownPlace(*state);
  SetForegroundWindow(state->window);
  while (state->form != nullptr && state->window != nullptr && IsWindowVisible(state->window)) {
    if (!PumpMessage()) break;
  }
  EndModal(state->modal);
}

void Win32Backend::BeginModal(HWND modal, ModalHold& hold) {
  hold.active = true;
  for (const auto& [window, other] : forms_) {
    if (window != modal && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      hold.disabled.push_back(window);
    }
  }
}

void Win32Backend::EndModal(ModalHold& hold) {
  if (!hold.active) return;
  hold.active = false;
  for (HWND window : hold.disabled) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  hold.disabled.clear();
}

void Win32Backend::Hide(Form& form) {
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  EndModal(state->modal);
  ShowWindow(state->window, SW_HIDE);
}

void Win32Backend::Destroy(Form& form) {
  for (const auto& timer : form.timers()) {
    const auto id = reinterpret_cast<UINT_PTR>(timer->native);
    if (id == 0) continue;
    KillTimer(message_window_, id);
    timers_.erase(id);
    timer->native = nullptr;
  }
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  EndModal(state->modal);
  for (const auto& control : form.controls()) {
    if (auto* handle = static_cast<HWND>(control->native)) {
      controls_.erase(handle);
      if (control->kind() == ControlKind::kLabel) SetLabelControl(handle, nullptr);
    }
    control->native = nullptr;
  }
  state->form = nullptr;
  form.native = nullptr;
  // We may be inside one of this window's handlers; the system allows it,
  // and the state lives on until the handler returns.
  if (state->window != nullptr) DestroyWindow(state->window);
}

void Win32Backend::FormChanged(Form& form, Property property) {
  FormState* state = StateOf(form);
  if (state == nullptr) return;
  switch (property) {
    case Property::kText:
      UpdateTitle(*state);
      break;
    case Property::kRect:
      ApplyFormRect(*state);
      break;
    case Property::kTopMost:
      ApplyTopMost(*state);
      break;
    case Property::kFocus:
      ApplyFocus(*state);
      break;
    default:
      break;
  }
}

void Win32Backend::ApplyFocus(FormState& state) {
  const Control* control = state.form->focus();
  HWND handle = control != nullptr ? static_cast<HWND>(control->native) : nullptr;
  // An inactive window takes it when it is activated (WM_ACTIVATE).
  state.focus = handle;
  // A box the keyboard enters shows it by its whole text selected, as in a
  // dialog: a caret alone may be blinked out of sight.
  if (handle != nullptr && control->kind() == ControlKind::kTextBox) {
    SendMessageW(handle, EM_SETSEL, 0, -1);
  }
  if (handle != nullptr && GetActiveWindow() == state.window) SetFocus(handle);
}

void Win32Backend::ApplyTopMost(FormState& state) {
  SetWindowPos(state.window, state.form->top_most() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void Win32Backend::ApplyFormRect(FormState& state) {
  const Form& form = *state.form;
  const SIZE outer = OuterSizeOf(state);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!state.position.TakeFromModel(form)) flags |= SWP_NOMOVE;
  RECT client{};
  GetClientRect(state.window, &client);
  state.moving_from_code = true;
  SetWindowPos(state.window, nullptr, TwipsToPixels(form.rect().left, desktop_dpi_),
               TwipsToPixels(form.rect().top, desktop_dpi_), outer.cx, outer.cy, flags);
  state.moving_from_code = false;
  if (TwipsToPixels(form.client_width(), state.dpi) != client.right) {
    PlaceAgainAfterResize(form, [&](Control& control) { PlaceControl(state, control); });
  }
}

void Win32Backend::ApplyDpi(FormState& state, int dpi, const RECT* suggested) {
  state.dpi = dpi;
  for (const auto& control : state.form->controls()) {
    if (control->native == nullptr) continue;
    ApplyControl(state, *control, Property::kFont);
    PlaceControl(state, *control);
  }
  SendMessageW(state.tooltip, TTM_SETMAXTIPWIDTH, 0, TwipsToPixels(kTooltipWidthTwips, dpi));
  const SIZE outer = OuterSizeOf(state);
  // The system's suggested place keeps the window under the mouse that moved it.
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (suggested == nullptr ? SWP_NOMOVE : 0);
  SetWindowPos(state.window, nullptr, suggested ? suggested->left : 0,
               suggested ? suggested->top : 0, outer.cx, outer.cy, flags);
  InvalidateRect(state.window, nullptr, TRUE);
}

void Win32Backend::ReportMove(FormState& state) {
  if (state.form == nullptr) return;
  RECT outer;
  if (!GetWindowRect(state.window, &outer)) return;
  state.position.ReportPixels(*state.form, outer.left, outer.top, desktop_dpi_);
}

void Win32Backend::BeginMoveDrag(Form& form) {
  FormState* state = StateOf(form);
  if (state == nullptr || !IsWindowVisible(state->window)) return;
  // A plain click is no drag: the system's move loop, once entered, would
  // hold on to the keys typed next. So the move starts only when the pointer
  // leaves the system's drag rectangle with the button still down; a release
  // before that ends it here.
  const DWORD position = GetMessagePos();
  const POINT press{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  if (!DragDetect(state->window, press)) return;
  // The window first catches up with the pointer; then the system moves it
  // as if its title bar had been grabbed, from where the pointer is now,
  // until the button is released.
  POINT now = press;
  GetCursorPos(&now);
  RECT outer{};
  GetWindowRect(state->window, &outer);
  SetWindowPos(state->window, nullptr, outer.left + now.x - press.x, outer.top + now.y - press.y, 0,
               0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ReleaseCapture();
  SendMessageW(state->window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(now.x, now.y));
}

}  // namespace kestrova::gui::win32
