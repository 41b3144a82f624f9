#include "gui/win32/win32_backend.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <utility>

#include "gui/caption_fit.h"
#include "gui/chart_layout.h"
#include "gui/placement.h"
#include "gui/units.h"
#include "gui/user_click.h"
#include "gui/win32/chart_window.h"
#include "gui/win32/dpi.h"
#include "gui/win32/fonts.h"
#include "gui/win32/keys.h"
#include "gui/win32/label_window.h"
#include "gui/win32/message_box.h"
#include "gui/win32/resource_ids.h"
#include "gui/win32/text.h"
#include "platform/win32/other_start.h"

namespace kestrova::gui::win32 {

// What the backend keeps for a realised form; form.native points here. It
// lives until its window is gone (WM_NCDESTROY), and a little longer where a
// message handler or a modal loop still holds it.
struct FormState {
  Win32Backend* backend = nullptr;
  Form* form = nullptr;  // null once the form is destroyed
  HWND window = nullptr;
  HWND tooltip = nullptr;
  int dpi = 96;
  DWORD style = 0;
  DWORD ex_style = 0;
  KnownPosition position;
  bool moving_from_code = false;
  ModalHold modal;
  HWND focus = nullptr;     // the control to focus when the window is activated again
  std::vector<HWND> tools;  // controls the tooltip window knows
};

namespace {

constexpr wchar_t kFormClass[] = L"KestrovaForm";
using ::kestrova::win32::kMessageWindowClass;  // another start finds the running copy by it
constexpr int kFirstControlId = 100;           // 1 and 2 are the dialog keys' IDOK and IDCANCEL
constexpr int kTooltipWidthTwips = 6000;

FormState* StateOf(const Form& form) { return static_cast<FormState*>(form.native); }

FormState* StateOfWindow(HWND window) {
  return reinterpret_cast<FormState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

COLORREF ColorOf(const Color& color) { return RGB(color.red, color.green, color.blue); }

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

// A memory device context like the screen's, for measuring text: unlike the
// screen's own, it has no visible region that each use must fetch (under
// Wine, a call to its server; the display measures its text every second).
HDC MeasuringDc() {
  static const HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

// A line of text in `font` is this many pixels high.
int LineHeight(HFONT font) {
  HDC dc = MeasuringDc();
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  return metrics.tmHeight > 0 ? metrics.tmHeight : 1;
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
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

// Pixels a one-line caption needs at `dpi`: the text (without its access
// key mark) and a check box's or option button's mark. 0 for the kinds that
// keep their box whatever the text, and for a label that wraps. Measured in
// the font the control has (once it has one), as it draws.
int CaptionWidth(const Control& control, int dpi) {
  int mark = 0;
  switch (control.kind()) {
    case ControlKind::kLabel:
      break;
    case ControlKind::kCheckBox:
    case ControlKind::kOptionButton:
      mark = MulDiv(26, dpi, 96);  // the box or dot, the gaps and the focus mark
      break;
    default:
      return 0;
  }
  auto* handle = static_cast<HWND>(control.native);
  auto font =
      handle != nullptr ? reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)) : nullptr;
  if (font == nullptr) font = FontFor(control.font(), dpi);
  if (control.kind() != ControlKind::kLabel && handle != nullptr) {
    // The system's own measure: its mark, the gap and the text in the font
    // the control has.
    SIZE ideal{};
    if (SendMessageW(handle, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) &&
        ideal.cx > 0) {
      return ideal.cx;
    }
  }
  const int height = TwipsToPixels(control.rect().height, dpi);
  if (control.kind() == ControlKind::kLabel && WrapsAtWordBreaks(height, LineHeight(font))) {
    return 0;
  }
  std::wstring text = Widen(control.text());
  if (control.kind() != ControlKind::kLabel) {
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == L'&' && i + 1 < text.size()) ++i;
      shown += text[i];
    }
    text = shown;
  }
  HDC dc = MeasuringDc();
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  return size.cx + mark + 1;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcWork);
  return TRUE;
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
      if (wparam) backend.SessionEnds();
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

// --- The backend -----------------------------------------------------------------

Win32Backend::Win32Backend(int dpi) : forced_dpi_(dpi), desktop_dpi_(dpi > 0 ? dpi : SystemDpi()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  big_icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KESTROVA_ICON_ID),
                                            IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  small_icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KESTROVA_ICON_ID),
                                              IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));

  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof form_class;
  form_class.lpfnWndProc = FormProc;
  form_class.hInstance = instance;
  form_class.hIcon = big_icon_;
  form_class.hIconSm = small_icon_;
  form_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form_class.lpszClassName = kFormClass;
  RegisterClassExW(&form_class);

  WNDCLASSEXW message_window_class{};
  message_window_class.cbSize = sizeof message_window_class;
  message_window_class.lpfnWndProc = MessageWindowProc;
  message_window_class.hInstance = instance;
  message_window_class.lpszClassName = kMessageWindowClass;
  RegisterClassExW(&message_window_class);
  // The message window: never shown, it takes the timers, the session's end
  // and the sleep, and owns the windows kept off the taskbar. A top-level
  // window (not a message-only one): the session's end is told to top-level
  // windows, shown or not.
  message_window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kMessageWindowClass, L"Kestrova", WS_POPUP, 0,
                                    0, 0, 0, nullptr, nullptr, instance, this);
}

Win32Backend::~Win32Backend() {
  for (const auto& [id, timer] : timers_) {
    KillTimer(message_window_, id);
    timer->native = nullptr;
  }
  DestroyWindow(message_window_);
}

HWND Win32Backend::WindowOf(const Form& form) {
  const FormState* state = StateOf(form);
  return state != nullptr ? state->window : nullptr;
}

HWND Win32Backend::HandleOf(const Control& control) { return static_cast<HWND>(control.native); }

HWND Win32Backend::TooltipOf(const Form& form) {
  const FormState* state = StateOf(form);
  return state != nullptr ? state->tooltip : nullptr;
}

int Win32Backend::DpiOf(const Form& form) {
  const FormState* state = StateOf(form);
  return state != nullptr ? state->dpi : 0;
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
  ShowWindow(state.window, SW_SHOW);
  if (!state.position.known()) ReportMove(state);  // where the system placed it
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
  ShowWindow(state->window, SW_SHOW);
  SetForegroundWindow(state->window);
  if (!state->position.known()) ReportMove(*state);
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

// --- Controls ------------------------------------------------------------------

void Win32Backend::RealiseControl(FormState& state, Control& control) {
  if (control.native != nullptr) return;
  const wchar_t* window_class = L"BUTTON";
  DWORD style = WS_CHILD;
  DWORD ex_style = 0;
  switch (control.kind()) {
    case ControlKind::kLabel:
      window_class = LabelClassName();
      if (control.takes_focus()) style |= WS_TABSTOP;
      break;
    case ControlKind::kCommandButton:
      // Enter presses the default button: it wears the thicker frame.
      style |=
          (&control == state.form->default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
      break;
    // The model decides a check box's or option button's value: the system
    // only reports the click.
    case ControlKind::kCheckBox:
      style |= BS_CHECKBOX | WS_TABSTOP;
      break;
    case ControlKind::kOptionButton:
      style |= BS_RADIOBUTTON | WS_TABSTOP;
      break;
    case ControlKind::kTextBox:
      window_class = L"EDIT";
      style |= ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP;
      ex_style = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::kFrame:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::kChart:
      window_class = ChartClassName();
      break;
  }
  if (control.visible()) style |= WS_VISIBLE;
  if (!control.enabled()) style |= WS_DISABLED;
  // Made in the model's order, which is the tab order.
  const auto id = static_cast<INT_PTR>(kFirstControlId + controls_.size());
  setting_text_ = true;
  HWND handle = CreateWindowExW(ex_style, window_class, Widen(control.text()).c_str(), style, 0, 0,
                                1, 1, state.window, reinterpret_cast<HMENU>(id),
                                GetModuleHandleW(nullptr), nullptr);
  setting_text_ = false;
  if (!control.accessible_name().empty()) {
    // Screen readers name a box by the static text just before it; this
    // one takes no room.
    HWND name = CreateWindowExW(0, L"STATIC", Widen(control.accessible_name()).c_str(),
                                WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, state.window,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(handle, name, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  control.native = handle;
  controls_[handle] = &control;
  if (control.kind() == ControlKind::kLabel) {
    SetLabelControl(handle, &control);
    // The borderless display's one label repaints every second; nothing
    // overlaps it.
    if (control.form().border_style == BorderStyle::kNone) SetLabelOpaque(handle);
  }
  for (Property property : {Property::kRect, Property::kFont, Property::kValue, Property::kColor,
                            Property::kTooltip, Property::kChart}) {
    ApplyControl(state, control, property);
  }
}

void Win32Backend::ControlChanged(Control& control, Property property) {
  FormState* state = StateOf(control.form());
  if (state == nullptr) return;
  if (control.native == nullptr) {
    RealiseControl(*state, control);  // added after the form was realised
    return;
  }
  ApplyControl(*state, control, property);
}

void Win32Backend::PlaceControl(FormState& state, Control& control) {
  const Rect rect = RectInForm(control);
  // A one-line caption shows whole even where the face runs a little wider
  // than the one the window was laid out with.
  const auto [left, width] = GrowForCaption(
      control, {TwipsToPixels(rect.left, state.dpi), TwipsToPixels(rect.width, state.dpi)},
      CaptionWidth(control, state.dpi), state.dpi);
  const auto handle = static_cast<HWND>(control.native);
  const int top = TwipsToPixels(rect.top, state.dpi);
  const int height = TwipsToPixels(rect.height, state.dpi);
  // A new text mostly leaves the box where it was: no call then.
  RECT now;
  GetWindowRect(handle, &now);
  MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == left && now.top == top && now.right - now.left == width &&
      now.bottom - now.top == height) {
    return;
  }
  SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Backend::ApplyControl(FormState& state, Control& control, Property property) {
  auto* handle = static_cast<HWND>(control.native);
  const bool label = control.kind() == ControlKind::kLabel;
  if (control.kind() == ControlKind::kChart) {
    if (ChartIgnores(property)) return;
    if (property == Property::kChart) SetChartContent(handle, control.chart());
  }
  switch (property) {
    case Property::kText:
      setting_text_ = true;
      SetWindowTextW(handle, Widen(control.text()).c_str());
      setting_text_ = false;
      if (label && IsLabelOpaque(handle)) ReportPainted(handle);  // painted inside that call
      if (CaptionWidth(control, state.dpi) > 0) PlaceControl(state, control);
      break;
    case Property::kValue:
      if (control.kind() == ControlKind::kCheckBox ||
          control.kind() == ControlKind::kOptionButton) {
        SendMessageW(handle, BM_SETCHECK, control.value() != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case Property::kRect:
      PlaceControl(state, control);
      if (control.kind() == ControlKind::kFrame) {
        PlaceAgainInside(control, [&](Control& inside) { PlaceControl(state, inside); });
      }
      if (label) ApplyLabelLook(state, control);  // wrapping depends on height
      break;
    case Property::kFont:
      SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font(), state.dpi)),
                   TRUE);
      if (label) ApplyLabelLook(state, control);
      if (CaptionWidth(control, state.dpi) > 0) PlaceControl(state, control);
      break;
    case Property::kColor:
      if (label) {
        ApplyLabelLook(state, control);
      } else {
        InvalidateRect(handle, nullptr, TRUE);
      }
      break;
    case Property::kTooltip:
      SetTooltip(state, control);
      break;
    case Property::kVisible:
      ShowWindow(handle, control.visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case Property::kEnabled:
      EnableWindow(handle, control.enabled() ? TRUE : FALSE);
      break;
    case Property::kTopMost:
    case Property::kChart:
    case Property::kFocus:
      break;
  }
}

void Win32Backend::ApplyLabelLook(FormState& state, Control& control) {
  const int height = TwipsToPixels(control.rect().height, state.dpi);
  const bool wrap = WrapsAtWordBreaks(height, LineHeight(FontFor(control.font(), state.dpi)));
  SetLabelLook(static_cast<HWND>(control.native), ColorOf(control.fore_color()), wrap,
               control.alignment() == Alignment::kCenter);
}

void Win32Backend::SetTooltip(FormState& state, Control& control) {
  auto* handle = static_cast<HWND>(control.native);
  std::wstring text = Widen(control.tooltip());
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // Our labels hand the tooltip the mouse themselves.
  const bool label = control.kind() == ControlKind::kLabel;
  tool.uFlags = TTF_IDISHWND | (label ? 0 : TTF_SUBCLASS);
  tool.hwnd = state.window;
  tool.uId = reinterpret_cast<UINT_PTR>(handle);
  tool.lpszText = text.data();
  auto known = std::find(state.tools.begin(), state.tools.end(), handle);
  if (text.empty()) {
    if (known == state.tools.end()) return;
    SendMessageW(state.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    state.tools.erase(known);
    if (label) SetLabelTooltip(handle, nullptr);
  } else if (known == state.tools.end()) {
    SendMessageW(state.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    state.tools.push_back(handle);
    if (label) SetLabelTooltip(handle, state.tooltip);
  } else {
    SendMessageW(state.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void Win32Backend::OnCommand(FormState& state, WPARAM wparam, LPARAM lparam) {
  const auto found = controls_.find(reinterpret_cast<HWND>(lparam));
  if (found == controls_.end() || state.form == nullptr)
    return;  // Enter and Escape: no meaning here
  Control* control = found->second;
  const HWND handle = found->first;
  switch (HIWORD(wparam)) {
    case BN_CLICKED: {
      if (control->kind() == ControlKind::kTextBox || control->kind() == ControlKind::kFrame) break;
      const auto value = UserClick(*control, [this, handle]() -> Control* {
        const auto still = controls_.find(handle);
        return still != controls_.end() ? still->second : nullptr;
      });
      if (value) SendMessageW(handle, BM_SETCHECK, *value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    }
    case EN_CHANGE:
      if (!setting_text_ && control->kind() == ControlKind::kTextBox) {
        control->UserEdited(Narrow(WindowText(handle)));
      }
      break;
    default:
      break;
  }
}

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

void Win32Backend::SessionEnds() {
  if (on_session_end) {
    const std::function<void()> end = on_session_end;
    end();
  }
}

// --- Message boxes, screen areas, repainting ---------------------------------

int Win32Backend::ShowMessage(const std::string& text, const std::string& title,
                              MessageButtons buttons, MessageIcon icon) {
  // Owned by the window whose event asked; modal to the whole program, as
  // every window waits for the answer.
  HWND owner = OwnerWindowFor(nullptr);
  ModalHold hold;
  BeginModal(owner, hold);
  const int answer = RunMessageBox(owner, text, title, buttons, icon);
  EndModal(hold);
  return answer;
}

std::vector<Rect> Win32Backend::ScreenRects() {
  std::vector<RECT> work_areas;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&work_areas));
  std::vector<Rect> screens;
  for (const RECT& area : work_areas) {
    screens.push_back({PixelsToTwips(area.left, desktop_dpi_),
                       PixelsToTwips(area.top, desktop_dpi_),
                       PixelsToTwips(area.right - area.left, desktop_dpi_),
                       PixelsToTwips(area.bottom - area.top, desktop_dpi_)});
  }
  return screens;
}

void Win32Backend::Refresh(Control& control) {
  auto* handle = static_cast<HWND>(control.native);
  if (handle == nullptr) return;
  InvalidateRect(handle, nullptr, TRUE);
  UpdateWindow(handle);   // paints now, not when the handler returns
  ReportPainted(handle);  // that paint came by no message of the loop
}

}  // namespace kestrova::gui::win32
