#include "gui/win32/win32_backend.h"

#include <commctrl.h>

#include <string>
#include <vector>

#include "gui/units.h"
#include "gui/win32/dpi.h"
#include "gui/win32/form_state.h"
#include "gui/win32/message_box.h"
#include "gui/win32/resource_ids.h"
#include "platform/win32/other_start.h"

namespace kestrova::gui::win32 {

namespace {

using ::kestrova::win32::kMessageWindowClass;  // another start finds the running copy by it

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, RECT*, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info))
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcWork);
  return TRUE;
}

}  // namespace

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
