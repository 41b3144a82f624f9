// The Win32 backend's controls: the system's child windows (our own for
// labels and charts), their texts, fonts, places and tooltips, and the
// user's clicks and typing reported back.
#include <windows.h>
// After <windows.h>, which they build on.
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "gui/caption_fit.h"
#include "gui/chart_layout.h"
#include "gui/placement.h"
#include "gui/units.h"
#include "gui/user_click.h"
#include "gui/win32/chart_window.h"
#include "gui/win32/fonts.h"
#include "gui/win32/form_state.h"
#include "gui/win32/label_window.h"
#include "gui/win32/text.h"
#include "gui/win32/win32_backend.h"

namespace kestrova::gui::win32 {

namespace {

constexpr int kFirstControlId = 100;  // 1 and 2 are the dialog keys' IDOK and IDCANCEL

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

}  // namespace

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

}  // namespace kestrova::gui::win32
