#include "gui/win32/label_window.h"

#include <commctrl.h>
#include <oleacc.h>

#include <string>

#include "gui/win32/text.h"

namespace kestrova::gui::win32 {
namespace {

struct LabelState {
  Control* control = nullptr;
  HFONT font = nullptr;
  COLORREF color = RGB(0, 0, 0);
  bool wrap = false;
  bool centred = false;
  bool left_pressed = false;  // a left click is under way
  HWND tooltip = nullptr;     // shows the label's tip; told of the mouse
  bool opaque = false;        // paints the window's background itself
};

LabelState* StateOf(HWND label) {
  return reinterpret_cast<LabelState*>(GetWindowLongPtrW(label, GWLP_USERDATA));
}

void Draw(HWND label, const LabelState& state, HDC dc) {
  // Transparent: labels may overlap (the Options window's link runs under
  // the end of the line before it), and neither may wipe out the other.
  RECT area;
  GetClientRect(label, &area);
  const int length = GetWindowTextLengthW(label);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(label, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  if (state.opaque) {
    const auto brush =
        reinterpret_cast<HBRUSH>(GetClassLongPtrW(GetParent(label), GCLP_HBRBACKGROUND));
    FillRect(dc, &area, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
  }
  HGDIOBJ old_font = SelectObject(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, state.color);
  SetBkMode(dc, TRANSPARENT);
  // The text as given: '&' is no access key on a label.
  UINT format = DT_NOPREFIX | DT_TOP | (state.centred ? DT_CENTER : DT_LEFT);
  if (state.wrap) format |= DT_WORDBREAK;
  DrawTextW(dc, text.c_str(), length, &area, format);
  if (GetFocus() == label) {
    RECT text_area = area;
    DrawTextW(dc, text.c_str(), length, &text_area, format | DT_CALCRECT);
    const int text_width = text_area.right - text_area.left;
    if (state.centred) text_area.left = area.left + (area.right - area.left - text_width) / 2;
    text_area.right = text_area.left + text_width;
    InflateRect(&text_area, 2, 1);
    DrawFocusRect(dc, &text_area);
  }
  // The window's outline where the label lies over it.
  HWND parent = GetParent(label);
  if (state.control != nullptr && state.control->form().outline_focus &&
      GetActiveWindow() == parent) {
    RECT outline;
    GetClientRect(parent, &outline);
    MapWindowPoints(parent, label, reinterpret_cast<POINT*>(&outline), 2);
    DrawFocusOutline(dc, outline);
  }
  SelectObject(dc, old_font);
}

// The old text goes with the window's background under it, then the new
// text is painted over that: one call for both. An opaque label paints at
// once, as the system's static control does, with no paint message to
// fetch.
void Repaint(HWND label) {
  if (const LabelState* state = StateOf(label); state != nullptr && state->opaque) {
    if (!IsWindowVisible(label)) return;  // painted when shown
    HDC dc = GetDC(label);
    Draw(label, *state, dc);
    ReleaseDC(label, dc);
    return;
  }
  RECT area;
  GetWindowRect(label, &area);
  HWND parent = GetParent(label);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Paint(HWND label, const LabelState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  Draw(label, state, dc);
  EndPaint(label, &paint);
}

// The model may destroy the label's whole form in any handler; the control
// is looked up again after each.
Control* ControlOf(HWND label) {
  LabelState* state = StateOf(label);
  return state != nullptr ? state->control : nullptr;
}

void Pressed(HWND label, MouseButton button) {
  SetCapture(label);  // the release comes here even off the label
  Control* focusable = ControlOf(label);
  if (button == MouseButton::kLeft && focusable != nullptr && focusable->takes_focus()) {
    SetFocus(label);
  }
  if (button == MouseButton::kLeft) StateOf(label)->left_pressed = true;
  if (Control* control = ControlOf(label)) control->MouseDown(button);
}

void Released(HWND label, MouseButton button, LPARAM position) {
  LabelState* state = StateOf(label);
  const bool click = button == MouseButton::kLeft && state->left_pressed;
  state->left_pressed = false;
  if (GetCapture() == label) ReleaseCapture();
  if (Control* control = ControlOf(label)) control->MouseUp(button);
  if (!click || !IsWindow(label)) return;
  RECT area;
  GetClientRect(label, &area);
  const POINT point{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  if (!PtInRect(&area, point)) return;
  if (Control* control = ControlOf(label)) control->Click();
}

// A screen reader asks what the label is: the system's own static text
// proxy answers, with the label's text as its name. The accessibility
// library is loaded only when one asks.
LRESULT AccessibleObject(HWND label, WPARAM wparam, LPARAM lparam) {
  if (static_cast<LONG>(lparam) != OBJID_CLIENT) return -1;
  using CreateProxy = HRESULT(WINAPI*)(HWND, LPCWSTR, LONG, REFIID, void**);
  using Result = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
  static HMODULE library = [] {
    // The object is handed over through COM, which this thread must have
    // joined; done once, on the first question.
    using Initialize = HRESULT(WINAPI*)(LPVOID);
    if (HMODULE com = LoadLibraryW(L"ole32.dll")) {
      const auto initialize = reinterpret_cast<Initialize>(
          reinterpret_cast<void*>(GetProcAddress(com, "CoInitialize")));
      if (initialize != nullptr) initialize(nullptr);
    }
    return LoadLibraryW(L"oleacc.dll");
  }();
  if (library == nullptr) return -1;
  const auto create = reinterpret_cast<CreateProxy>(
      reinterpret_cast<void*>(GetProcAddress(library, "CreateStdAccessibleProxyW")));
  const auto result = reinterpret_cast<Result>(
      reinterpret_cast<void*>(GetProcAddress(library, "LresultFromObject")));
  if (create == nullptr || result == nullptr) return -1;
  // IID_IAccessible, without linking the library for one constant.
  static const GUID kIAccessible = {
      0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  IUnknown* proxy = nullptr;
  if (FAILED(
          create(label, L"Static", OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&proxy))) ||
      proxy == nullptr) {
    return -1;
  }
  const LRESULT answer = result(kIAccessible, wparam, proxy);
  proxy->Release();
  return answer;
}

LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
  LabelState* state = StateOf(label);
  if (state != nullptr && state->tooltip != nullptr && message >= WM_MOUSEFIRST &&
      message <= WM_MOUSELAST) {
    MSG relayed{label, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageW(state->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new LabelState));
      break;
    case WM_NCDESTROY:
      delete state;
      SetWindowLongPtrW(label, GWLP_USERDATA, 0);
      break;
    case WM_PAINT:
      Paint(label, *state);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the window's own background shows through
    case WM_GETOBJECT: {
      const LRESULT answer = AccessibleObject(label, wparam, lparam);
      if (answer != -1) return answer;
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Repaint(label);
      return 0;
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wparam);
      if (LOWORD(lparam)) Repaint(label);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcW(label, message, wparam, lparam);
      Repaint(label);
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Pressed(label, MouseButton::kLeft);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      Pressed(label, MouseButton::kRight);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      Pressed(label, MouseButton::kMiddle);
      return 0;
    case WM_LBUTTONUP:
      Released(label, MouseButton::kLeft, lparam);
      return 0;
    case WM_RBUTTONUP:
      Released(label, MouseButton::kRight, lparam);
      return 0;
    case WM_MBUTTONUP:
      Released(label, MouseButton::kMiddle, lparam);
      return 0;
    case WM_CAPTURECHANGED:
      // A window move took the mouse: no click follows, as after a title-bar drag.
      if (state != nullptr) state->left_pressed = false;
      return 0;
    default:
      break;
  }
  return DefWindowProcW(label, message, wparam, lparam);
}

}  // namespace

const wchar_t* LabelClassName() {
  static const wchar_t* const name = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = LabelProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = L"KestrovaLabel";
    RegisterClassExW(&window_class);
    return L"KestrovaLabel";
  }();
  return name;
}

void SetLabelControl(HWND label, Control* control) {
  if (LabelState* state = StateOf(label)) state->control = control;
}

void SetLabelOpaque(HWND label) {
  if (LabelState* state = StateOf(label)) state->opaque = true;
}

bool IsLabelOpaque(HWND label) {
  const LabelState* state = StateOf(label);
  return state != nullptr && state->opaque;
}

void SetLabelTooltip(HWND label, HWND tooltip) {
  if (LabelState* state = StateOf(label)) state->tooltip = tooltip;
}

void DrawFocusOutline(HDC dc, const RECT& area) {
  // Every other pixel, in the text's colour against the window's.
  HPEN pen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void SetLabelLook(HWND label, COLORREF color, bool wrap, bool centred) {
  LabelState* state = StateOf(label);
  if (state == nullptr) return;
  state->color = color;
  state->wrap = wrap;
  state->centred = centred;
  Repaint(label);
}

}  // namespace kestrova::gui::win32
