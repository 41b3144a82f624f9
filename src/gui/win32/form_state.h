// What the Win32 backend's files share about a realised form: its state,
// how a form or window leads to it, and the window procedures the backend
// registers. Only the backend's own files include this.
#pragma once

#include <windows.h>

#include <vector>

#include "gui/gui.h"
#include "gui/placement.h"
#include "gui/win32/win32_backend.h"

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

inline constexpr wchar_t kFormClass[] = L"KestrovaForm";

inline FormState* StateOf(const Form& form) { return static_cast<FormState*>(form.native); }

inline FormState* StateOfWindow(HWND window) {
  return reinterpret_cast<FormState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

inline COLORREF ColorOf(const Color& color) { return RGB(color.red, color.green, color.blue); }

// A form's window, and the hidden one that takes the timers and the
// session's end.
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace kestrova::gui::win32
