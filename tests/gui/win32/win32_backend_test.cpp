// The Win32 backend: the contract every backend keeps (support/
// backend_contract.h), read from the system's windows, and what only this
// one does.

#include "gui/win32/win32_backend.h"

#include <gtest/gtest.h>
#include <windows.h>
// After <windows.h>, which it builds on.
#include <commctrl.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "gui/win32/chart_window.h"
#include "gui/win32/text.h"
#include "support/backend_contract.h"
#include "support/caption_forms.h"
#include "support/chart_contract.h"
#include "support/win32_test_support.h"

namespace kestrova::gui::win32::testing {
namespace {

using gui::testing::TestForm;

std::wstring TooltipText(const Control& control) {
  wchar_t text[512] = L"";
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = Win32Backend::WindowOf(control.form());
  tool.uId = reinterpret_cast<UINT_PTR>(Win32Backend::HandleOf(control));
  tool.lpszText = text;
  SendMessageW(Win32Backend::TooltipOf(control.form()), TTM_GETTEXTW, 512,
               reinterpret_cast<LPARAM>(&tool));
  return text;
}

// Pixels `control`'s caption takes in the font its window actually has.
int TextWidthOf(const Control& control) {
  HWND handle = Win32Backend::HandleOf(control);
  HDC dc = GetDC(handle);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
  const std::wstring text = Widen(gui::testing::CaptionForms::Shown(control));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(handle, dc);
  return size.cx;
}

// Where the system's windows stand, in pixels, whichever backend made them.
struct Win32Places {
  Rect PlaceOf(const Control& control) {
    const RECT place = win32::testing::PlaceOf(control);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
  }
  Rect ClientOf(const Form& form) {
    RECT client;
    GetClientRect(Win32Backend::WindowOf(form), &client);
    return {0, 0, client.right, client.bottom};
  }
};

// What the system's windows show, for the backend contract.
template <int kDpi>
class Win32Probe : public Win32Test, public Win32Places {
 public:
  static constexpr char kLineBreak[] = "\r\n";

  Win32Probe() : Win32Test(kDpi) {}
  std::string ShownText(const Control& control) {
    return Narrow(TextOf(Win32Backend::HandleOf(control)));
  }
  std::string TitleOf(const Form& form) { return Narrow(TextOf(Win32Backend::WindowOf(form))); }
  std::string TooltipOf(const Control& control) { return Narrow(TooltipText(control)); }
  int FontPixels(const Control& control) { return -FontOf(control).lfHeight; }
  bool Bold(const Control& control) { return FontOf(control).lfWeight >= FW_BOLD; }
  bool Underlined(const Control& control) { return FontOf(control).lfUnderline != 0; }
  int ShownValue(const Control& control) {
    return SendMessageW(Win32Backend::HandleOf(control), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  }
  bool ShownEnabled(const Control& control) {
    return IsWindowEnabled(Win32Backend::HandleOf(control)) != FALSE;
  }
  bool ShownVisible(const Control& control) {
    return IsWindowVisible(Win32Backend::HandleOf(control)) != FALSE;
  }
  void ClickWithMouse(Control& control) {
    SendMessageW(Win32Backend::HandleOf(control), BM_CLICK, 0, 0);
  }
  void PressAndRelease(Control& control, MouseButton button) {
    HWND handle = Win32Backend::HandleOf(control);
    const LPARAM inside = MAKELPARAM(5, 5);
    switch (button) {
      case MouseButton::kLeft:
        SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, inside);
        SendMessageW(handle, WM_LBUTTONUP, 0, inside);
        break;
      case MouseButton::kRight:
        SendMessageW(handle, WM_RBUTTONDOWN, MK_RBUTTON, inside);
        SendMessageW(handle, WM_RBUTTONUP, 0, inside);
        break;
      case MouseButton::kMiddle:
        SendMessageW(handle, WM_MBUTTONDOWN, MK_MBUTTON, inside);
        SendMessageW(handle, WM_MBUTTONUP, 0, inside);
        break;
    }
  }
  const void* NativeWindowOf(const Form& form) { return Win32Backend::WindowOf(form); }
  bool ShownWindow(const Form& form) {
    return IsWindowVisible(Win32Backend::WindowOf(form)) != FALSE;
  }
  bool WindowGone(const void* window) {
    return !IsWindow(static_cast<HWND>(const_cast<void*>(window)));
  }
  bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
    return win32::testing::PumpUntil(backend_, done, seconds);
  }
  void Pump(double seconds) { win32::testing::Pump(backend_, seconds); }

  // Wine's private X server (scripts/wine-tests).
  static constexpr Rect kScreenPixels{0, 0, 1024, 768};
  int CaptionNeeds(const Control& control) {
    const int text = TextWidthOf(control);
    switch (control.kind()) {
      case ControlKind::kCheckBox:
      case ControlKind::kOptionButton: {
        // The system's own measure of mark, gap and text.
        SIZE ideal{};
        EXPECT_TRUE(SendMessageW(Win32Backend::HandleOf(control), BCM_GETIDEALSIZE, 0,
                                 reinterpret_cast<LPARAM>(&ideal)));
        EXPECT_GT(ideal.cx, text);
        return ideal.cx;
      }
      case ControlKind::kCommandButton:
      case ControlKind::kFrame:
        // The button's edges, or the frame's line before its caption.
        return text + MulDiv(8, kDpi, 96);
      default:
        return text;
    }
  }
  Rect ScreenPlaceOf(const Form& form) {
    RECT outer;
    GetWindowRect(Win32Backend::WindowOf(form), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
  }
  void MoveFromOutside(Form& form, int x, int y) {
    SetWindowPos(Win32Backend::WindowOf(form), nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void CloseFromOutside(Form& form) {
    PostMessageW(Win32Backend::WindowOf(form), WM_CLOSE, 0, 0);  // as the task list does
  }
  void PressKey(Form& form, Key key) {
    // In the order of Key; Shift+Tab and Shift+F10 are not sent here.
    constexpr WPARAM kCodes[] = {VK_TAB,  VK_TAB, VK_RETURN, VK_SPACE, VK_ESCAPE,
                                 VK_APPS, VK_UP,  VK_DOWN,   VK_LEFT,  VK_RIGHT};
    KeyTo(form, WM_KEYDOWN, WM_KEYUP, kCodes[static_cast<int>(key)], 0);
  }
  void PressAccessKey(Form& form, char letter) {
    KeyTo(form, WM_SYSKEYDOWN, WM_SYSKEYUP, static_cast<WPARAM>(std::toupper(letter)), 1 << 29);
  }
  void Type(Control& text_box, const std::string& text) {
    HWND box = Win32Backend::HandleOf(text_box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    for (char key : text) SendMessageW(box, WM_CHAR, static_cast<WPARAM>(key), 1);
  }

 private:
  // A press and its release, as the keyboard sends them to the window's
  // focused control (or the window).
  void KeyTo(Form& form, UINT down, UINT up, WPARAM code, LPARAM flags) {
    HWND window = Win32Backend::WindowOf(form);
    HWND focus = GetFocus();
    HWND target = focus != nullptr && IsChild(window, focus) ? focus : window;
    PostMessageW(target, down, code, flags | 1);
    PostMessageW(target, up, code, flags | 1 | (1 << 30) | (1u << 31));
    Pump(0.1);
  }
};

// What a chart window paints (asked to paint into a bitmap of ours), and
// the tool its tooltip has at a point.
template <int kDots>
class Win32ChartProbe : public Win32Probe<kDots> {
 public:
  static constexpr int kDpi = kDots;

  std::vector<Color> PixelsOf(const Control& control) {
    HWND chart = Win32Backend::HandleOf(control);
    RECT client;
    GetClientRect(chart, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(chart, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    std::vector<Color> pixels;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const COLORREF pixel = GetPixel(dc, x, y);
        pixels.push_back({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
      }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
  }
  std::string TooltipAt(Control& control, int x, int y) {
    HWND chart = Win32Backend::HandleOf(control);
    HWND tooltip = ChartTooltipOf(chart);
    TTHITTESTINFOW hit{};
    hit.hwnd = chart;
    hit.pt = {x, y};
    hit.ti.cbSize = sizeof hit.ti;
    if (!SendMessageW(tooltip, TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit))) {
      return "(no tooltip)";
    }
    wchar_t text[512] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = chart;
    tool.uId = hit.ti.uId;
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return Narrow(text);
  }
};

}  // namespace
}  // namespace kestrova::gui::win32::testing

namespace kestrova::gui::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BackendContractTest, win32::testing::Win32Probe<96>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BackendContractAt144DpiTest, win32::testing::Win32Probe<144>);
using Win32ChartProbes =
    ::testing::Types<win32::testing::Win32ChartProbe<96>, win32::testing::Win32ChartProbe<144>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ChartContractTest, Win32ChartProbes);

}  // namespace kestrova::gui::testing

namespace kestrova::gui::win32::testing {
namespace {

using gui::testing::ExpectPlaced;
using gui::testing::TestForm;

LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

std::wstring ClassOf(HWND window) {
  wchar_t name[64];
  const int length = GetClassNameW(window, name, 64);
  return std::wstring(name, length > 0 ? length : 0);
}

class Win32BackendTest : public Win32Test {};

TEST_F(Win32BackendTest, ControlsAreTheSystemsOwnInTheirFaces) {
  TestForm test;
  ShowAndWait(test.form);
  const LOGFONTW label_font = FontOf(*test.label);
  EXPECT_EQ(label_font.lfWeight, FW_BOLD);
  EXPECT_STREQ(label_font.lfFaceName, L"Tahoma");
  EXPECT_EQ(FontOf(*test.button).lfWeight, FW_NORMAL);

  // The system's controls, each of its kind; the model decides the values.
  struct Kind {
    const Control* control;
    const wchar_t* window_class;
    LONG_PTR type;
  } kinds[] = {{test.button, L"Button", BS_PUSHBUTTON},
               {test.check, L"Button", BS_CHECKBOX},
               {test.option0, L"Button", BS_RADIOBUTTON},
               {test.frame, L"Button", BS_GROUPBOX},
               {test.text, L"Edit", -1}};
  for (const Kind& kind : kinds) {
    HWND handle = Win32Backend::HandleOf(*kind.control);
    SCOPED_TRACE(kind.control->name());
    EXPECT_EQ(_wcsicmp(ClassOf(handle).c_str(), kind.window_class), 0);
    if (kind.type >= 0) {
      EXPECT_EQ(Style(handle) & BS_TYPEMASK, kind.type);
    }
  }
}
TEST_F(Win32BackendTest, AMonitorOfAnotherDpiLaysTheWindowOutAgain) {
  Win32Backend own_dpi;  // follows the monitor, as the program does
  SetBackend(&own_dpi);
  {
    TestForm test;
    test.form.Show();
    HWND window = Win32Backend::WindowOf(test.form);
    RECT suggested;
    GetWindowRect(window, &suggested);
    // What the system sends when the window is moved onto a 144 dpi monitor.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Win32Backend::DpiOf(test.form), 144);
    Win32Places places;
    ExpectPlaced(places, test, false);
    EXPECT_EQ(FontOf(*test.button).lfHeight, -17);
    RECT now;
    GetWindowRect(window, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
  }
  SetBackend(&backend_);
}

struct BorderCase {
  BorderStyle border;
  bool control_box;
  bool in_taskbar;
  bool title_bar;
  bool tool_window;
  bool owned;  // owned windows have no taskbar entry
};

TEST_F(Win32BackendTest, BorderStylesGiveTheirFramesAndTaskbarEntries) {
  const BorderCase cases[] = {
      // The display: no title bar, no taskbar entry.
      {BorderStyle::kNone, false, false, false, true, false},
      // Options: a title bar without buttons, in the taskbar.
      {BorderStyle::kFixedSingle, false, true, true, false, false},
      // Statistics: a dialog frame with a close button, not in the taskbar.
      {BorderStyle::kFixedDialog, true, false, true, false, true},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.border));
    Form form("frmBorder");
    form.border_style = c.border;
    form.control_box = c.control_box;
    form.show_in_taskbar = c.in_taskbar;
    form.SetClientSize(2910, 4380);
    ShowAndWait(form);
    HWND window = Win32Backend::WindowOf(form);
    EXPECT_EQ((Style(window) & WS_CAPTION) == WS_CAPTION, c.title_bar);
    EXPECT_EQ((Style(window) & WS_SYSMENU) != 0, c.control_box);
    EXPECT_EQ((Style(window) & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), 0);
    EXPECT_EQ((ExStyle(window) & WS_EX_TOOLWINDOW) != 0, c.tool_window);
    EXPECT_EQ((ExStyle(window) & WS_EX_APPWINDOW) != 0, c.in_taskbar);
    EXPECT_EQ(GetWindow(window, GW_OWNER) != nullptr, c.owned);
    EXPECT_EQ((ExStyle(window) & WS_EX_DLGMODALFRAME) != 0, c.border == BorderStyle::kFixedDialog);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 194);  // 2910 x 4380 twips
    EXPECT_EQ(client.bottom, 292);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  }
}

TEST_F(Win32BackendTest, ModelChangesReachTheWindows) {
  TestForm test;
  ShowAndWait(test.form);

  // Keeping on top, the display's way (no title bar, no taskbar entry).
  Form display("frmTop");
  display.border_style = BorderStyle::kNone;
  display.show_in_taskbar = false;
  display.SetClientSize(1185, 255);
  display.SetTopMost(true);  // a restored setting: before the window exists
  ShowAndWait(display);
  HWND top = Win32Backend::WindowOf(display);
  EXPECT_NE(ExStyle(top) & WS_EX_TOPMOST, 0);
  display.SetTopMost(false);
  EXPECT_EQ(ExStyle(top) & WS_EX_TOPMOST, 0);
  display.SetTopMost(true);
  EXPECT_NE(ExStyle(top) & WS_EX_TOPMOST, 0);
  display.SetTopMost(false);
  EXPECT_EQ(ExStyle(top) & WS_EX_TOPMOST, 0);

  // A control added to a shown form appears.
  Control& late =
      test.form.AddControl(ControlKind::kLabel, "lblLate", {150, 2700, 1500, 255}, "Late");
  ASSERT_NE(late.native, nullptr);
  EXPECT_EQ(TextOf(Win32Backend::HandleOf(late)), L"Late");
}

TEST_F(Win32BackendTest, ABorderlessWindowShowsWhereCodePutIt) {
  // As the display restores its saved place: set before the window exists.
  // The window manager must not place it, nor the model hear of a move,
  // when it is first shown or shown again after hiding.
  struct Case {
    const char* name;
    bool in_taskbar;
    bool top_most;
  } cases[] = {{"display", false, true}, {"in the taskbar", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form("frmPlacedFirst");
    form.border_style = BorderStyle::kNone;
    form.show_in_taskbar = c.in_taskbar;
    form.SetTopMost(c.top_most);
    form.SetClientSize(1215, 255);
    form.SetPosition(3000, 1500);
    for (const char* showing : {"first shown", "shown again"}) {
      SCOPED_TRACE(showing);
      form.Hide();
      ShowAndWait(form);
      // Under Wine the manager takes the window only after the map, and a
      // wrong place read in between would last: let that happen first.
      Pump(backend_, 0.5);
      HWND window = Win32Backend::WindowOf(form);
      EXPECT_TRUE(PumpUntil(backend_, [&] {
        RECT outer;
        GetWindowRect(window, &outer);
        return outer.left == 200 && outer.top == 100;
      }));
      EXPECT_EQ(form.rect().left, 3000);
      EXPECT_EQ(form.rect().top, 1500);
    }
  }
}

TEST_F(Win32BackendTest, AOneLineCaptionShowsWhole) {
  Form form("frmFit");
  form.SetClientSize(5460, 3840);
  Control& frame =
      form.AddControl(ControlKind::kFrame, "frmDisplay", {3840, 840, 1575, 1215}, "Display");
  // Boxes narrower than their captions: they grow into the room around them.
  Control& check = form.AddControl(ControlKind::kCheckBox, "chkWide", {120, 480, 1320, 195},
                                   "&Always on top", &frame);
  Control& label =
      form.AddControl(ControlKind::kLabel, "lblWide", {840, 480, 300, 255}, "Click to visit:");
  ShowAndWait(form);
  for (const Control* control : {&check, &label}) {
    SCOPED_TRACE(control->name());
    HWND handle = Win32Backend::HandleOf(*control);
    HDC dc = GetDC(handle);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    const std::wstring text = control == &check ? L"Always on top" : L"Click to visit:";
    SIZE size;
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(handle, dc);
    const RECT place = PlaceOf(*control);
    EXPECT_GE(place.right - place.left, size.cx);
  }
  // Never beyond the frame.
  EXPECT_LE(PlaceOf(check).right, 361);
}

TEST_F(Win32BackendTest, TheTabOrderIsTheOrderOfTheControls) {
  TestForm test;
  // Tab enters a group of options at the selected one.
  test.option1->SetValue(1);
  ShowAndWait(test.form);
  HWND window = Win32Backend::WindowOf(test.form);
  std::vector<HWND> order;
  HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
  for (HWND item = first; item != nullptr && order.size() < 10;) {
    order.push_back(item);
    item = GetNextDlgTabItem(window, item, FALSE);
    if (item == first) break;
  }
  const std::vector<HWND> expected = {
      Win32Backend::HandleOf(*test.button), Win32Backend::HandleOf(*test.check),
      Win32Backend::HandleOf(*test.option1), Win32Backend::HandleOf(*test.text)};
  EXPECT_EQ(order, expected);
}

TEST_F(Win32BackendTest, AnOptionSelectedBeforeTheWindowWasMadeStaysSoOnAClick) {
  TestForm test;
  int option_clicks = 0;
  test.option0->SetValue(1);
  test.option0->on_click = [&] { ++option_clicks; };
  ShowAndWait(test.form);
  SendMessageW(Win32Backend::HandleOf(*test.option0), BM_CLICK, 0, 0);
  EXPECT_EQ(option_clicks, 0);
  EXPECT_EQ(SendMessageW(Win32Backend::HandleOf(*test.option0), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Win32BackendTest, KeyDownsGoToTheModelFirstAndItsFocusToTheWindow) {
  TestForm test;
  test.form.default_button = test.button;
  test.form.escape_closes = true;
  int button_clicks = 0, close_requests = 0;
  test.button->on_click = [&] { ++button_clicks; };
  test.form.on_close_request = [&] { ++close_requests; };
  test.option0->SetValue(1);
  ShowAndWait(test.form);
  HWND window = Win32Backend::WindowOf(test.form);
  ASSERT_TRUE(PumpUntil(backend_, [&] { return GetActiveWindow() == window; }));
  // The first focus is the default button, on the window too.
  EXPECT_EQ(GetFocus(), Win32Backend::HandleOf(*test.button));

  const auto key = [&](UINT message, WPARAM virtual_key, LPARAM flags) {
    PostMessageW(GetFocus(), message, virtual_key, flags | 1);
    Pump(backend_);
  };
  key(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(GetFocus(), Win32Backend::HandleOf(*test.check));
  key(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(test.check->value(), 1);
  key(WM_KEYDOWN, VK_RETURN, 0);  // the default button
  EXPECT_EQ(button_clicks, 1);
  // Alt+N reaches the second option, and the arrow goes back to the first.
  key(WM_SYSKEYDOWN, 'N', 1 << 29);
  EXPECT_EQ(test.option1->value(), 1);
  EXPECT_EQ(GetFocus(), Win32Backend::HandleOf(*test.option1));
  key(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(test.option0->value(), 1);
  EXPECT_EQ(GetFocus(), Win32Backend::HandleOf(*test.option0));
  key(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(close_requests, 1);
  // Tab into the text box selects its whole text, so the focus shows.
  test.form.SetFocus(test.option0);
  key(WM_KEYDOWN, VK_TAB, 0);
  ASSERT_EQ(GetFocus(), Win32Backend::HandleOf(*test.text));
  DWORD start = 9, end = 9;
  SendMessageW(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
}

TEST_F(Win32BackendTest, AKeyHeldDownStaysWithTheWindowItsPressClosed) {
  // Escape closes the dialog; held down, it repeats into the owner, which
  // must take neither the repeats nor the release as its own Escape.
  TestForm owner, dialog;
  int owner_closes = 0, dialog_closes = 0;
  for (TestForm* test : {&owner, &dialog}) test->form.escape_closes = true;
  owner.form.on_close_request = [&] { ++owner_closes; };
  dialog.form.on_close_request = [&] {
    ++dialog_closes;
    dialog.form.Hide();
  };
  ShowAndWait(owner.form);
  ShowAndWait(dialog.form);
  HWND dialog_window = Win32Backend::WindowOf(dialog.form);
  ASSERT_TRUE(PumpUntil(backend_, [&] { return GetActiveWindow() == dialog_window; }));
  const auto key = [&](HWND window, UINT message, LPARAM flags) {
    PostMessageW(window, message, VK_ESCAPE, flags | 1);
    Pump(backend_);
  };
  constexpr LPARAM kRepeat = 1 << 30;
  constexpr LPARAM kRelease = (1 << 30) | (1u << 31);
  key(dialog_window, WM_KEYDOWN, 0);
  EXPECT_EQ(dialog_closes, 1);
  HWND owner_window = Win32Backend::WindowOf(owner.form);
  key(owner_window, WM_KEYDOWN, kRepeat);
  key(owner_window, WM_KEYDOWN, kRepeat);
  key(owner_window, WM_KEYUP, kRelease);
  EXPECT_EQ(owner_closes, 0);
  // The next press is the owner's.
  key(owner_window, WM_KEYDOWN, 0);
  EXPECT_EQ(owner_closes, 1);
}

TEST_F(Win32BackendTest, ALeftButtonReleasedOffALabelIsNoClick) {
  TestForm test;
  std::vector<std::string> events;
  test.label->on_mouse_down = [&](MouseButton) { events.push_back("down"); };
  test.label->on_mouse_up = [&](MouseButton) { events.push_back("up"); };
  test.label->on_click = [&] { events.push_back("click"); };
  ShowAndWait(test.form);
  HWND label = Win32Backend::HandleOf(*test.label);
  SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}
TEST_F(Win32BackendTest, AModalFormHoldsTheOthersUntilItGoes) {
  TestForm owner;
  ShowAndWait(owner.form);
  Form dialog("frmDialog");
  dialog.border_style = BorderStyle::kFixedDialog;
  dialog.role = WindowRole::kDialog;
  dialog.SetClientSize(3000, 1500);
  Control& ok =
      dialog.AddControl(ControlKind::kCommandButton, "cmdOK", {150, 150, 1000, 375}, "OK");
  ok.on_click = [&] { dialog.Hide(); };
  bool owner_enabled_meanwhile = true;
  HWND dialog_owner = nullptr;
  Timer& timer = owner.form.AddTimer();
  timer.on_tick = [&] {
    timer.SetEnabled(false);
    owner_enabled_meanwhile = IsWindowEnabled(Win32Backend::WindowOf(owner.form));
    dialog_owner = GetWindow(Win32Backend::WindowOf(dialog), GW_OWNER);
    PostMessageW(Win32Backend::HandleOf(ok), BM_CLICK, 0, 0);
  };
  timer.SetInterval(50);
  timer.SetEnabled(true);
  // Opened by a button of the other form, it belongs to that form.
  Control& open =
      owner.form.AddControl(ControlKind::kCommandButton, "cmdOpen", {150, 2700, 1000, 375}, "Open");
  open.on_click = [&] { dialog.ShowModal(); };
  open.Click();  // returns once OK hid the dialog
  EXPECT_FALSE(owner_enabled_meanwhile);
  EXPECT_EQ(dialog_owner, Win32Backend::WindowOf(owner.form));
  EXPECT_TRUE(IsWindowEnabled(Win32Backend::WindowOf(owner.form)));
  EXPECT_FALSE(IsWindowVisible(Win32Backend::WindowOf(dialog)));
}

TEST_F(Win32BackendTest, CloseRequestsAndTheSessionsEndReachTheModel) {
  Form plain("frmPlain");
  plain.control_box = false;
  plain.SetClientSize(3000, 1500);
  Form closable("frmClosable");
  closable.SetClientSize(3000, 1500);
  int plain_closes = 0, closable_closes = 0, session_ends = 0, system_ends = 0;
  plain.on_close_request = [&] { ++plain_closes; };
  closable.on_close_request = [&] { ++closable_closes; };
  backend_.on_session_end = [&] { ++session_ends; };
  // Told first, and only when the system itself goes down.
  backend_.on_system_end = [&] { system_ends += 1 + session_ends * 10; };
  ShowAndWait(plain);
  ShowAndWait(closable);

  // The task list's close, and the close button or Alt+F4.
  SendMessageW(Win32Backend::WindowOf(plain), WM_CLOSE, 0, 0);
  SendMessageW(Win32Backend::WindowOf(closable), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(plain_closes, 1);
  EXPECT_EQ(closable_closes, 1);
  // A window without a close button is not closed from the keyboard.
  SendMessageW(Win32Backend::WindowOf(plain), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(plain_closes, 1);

  // Shut-down: every window agrees, and the end is told.
  EXPECT_TRUE(SendMessageW(Win32Backend::WindowOf(plain), WM_QUERYENDSESSION, 0, 0));
  SendMessageW(Win32Backend::WindowOf(plain), WM_ENDSESSION, FALSE, 0);  // cancelled
  EXPECT_EQ(session_ends, 0);
  SendMessageW(Win32Backend::WindowOf(plain), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(session_ends, 1);
  // With no window realised at all (invisible mode), the hidden one hears it.
  HWND hidden = FindWindowW(L"KestrovaMessageWindow", nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(SendMessageW(hidden, WM_QUERYENDSESSION, 0, 0));
  SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(session_ends, 2);
  EXPECT_EQ(system_ends, 1 + 11);
  // A log-off ends the session, not the system.
  SendMessageW(hidden, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  SendMessageW(Win32Backend::WindowOf(plain), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(session_ends, 4);
  EXPECT_EQ(system_ends, 1 + 11);
  backend_.on_session_end = nullptr;
  backend_.on_system_end = nullptr;
}

TEST_F(Win32BackendTest, EachResumeIsToldOnce) {
  int resumes = 0;
  backend_.on_resume = [&] { ++resumes; };
  HWND hidden = FindWindowW(L"KestrovaMessageWindow", nullptr);
  ASSERT_NE(hidden, nullptr);
  // A wake the user caused comes as both; an unattended one as the first.
  SendMessageW(hidden, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  SendMessageW(hidden, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0);
  EXPECT_EQ(resumes, 1);
  SendMessageW(hidden, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  SendMessageW(hidden, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  EXPECT_EQ(resumes, 2);
  backend_.on_resume = nullptr;
}

TEST_F(Win32BackendTest, TheTitleStaysTheCaptionAndEachPaintOfTheTextIsReported) {
  Form form("frmDisplay");
  form.border_style = BorderStyle::kNone;
  form.SetCaption("Kestrova");
  form.SetClientSize(1185, 255);
  Control& label = form.AddControl(ControlKind::kLabel, "Label1", {10, 0, 1160, 255}, "UpTime");
  std::vector<std::string> painted;
  backend_.on_painted = [&](const Form& of) { painted.push_back(of.name() + " " + label.text()); };
  ShowAndWait(form);
  EXPECT_TRUE(PumpUntil(backend_, [&] { return !painted.empty(); }));
  EXPECT_EQ(painted.front(), "frmDisplay UpTime");
  EXPECT_EQ(TextOf(Win32Backend::WindowOf(form)), L"Kestrova");
  // The display's text changes every second; the title does not follow it,
  // and the borderless display paints the new text at once.
  label.SetText("00:01:02:03");
  EXPECT_EQ(TextOf(Win32Backend::WindowOf(form)), L"Kestrova");
  EXPECT_EQ(painted.back(), "frmDisplay 00:01:02:03");
  backend_.on_painted = nullptr;
}

}  // namespace
}  // namespace kestrova::gui::win32::testing
