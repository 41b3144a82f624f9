// The floor for bench/wine_idle_bench.sh: the least a Win32 program can do
// to show the uptime in a label once a second. One borderless tool window
// with a static label, one 1000 ms timer, and on each tick the label's new
// text (the system's own control paints it). Nothing else: no settings, no
// log, no exact seconds.

#include <windows.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kTimerId = 1;

HWND g_label = nullptr;

void ShowUptime() {
  const ULONGLONG seconds = GetTickCount64() / 1000;
  wchar_t text[32];
  std::swprintf(text, 32, L"%02llu:%02llu:%02llu:%02llu", seconds / 86400, seconds / 3600 % 24,
                seconds / 60 % 60, seconds % 60);
  SetWindowTextW(g_label, text);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      ShowUptime();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = L"LabelClock";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"LabelClock", L"Label clock", WS_POPUP, 100, 100,
                                79, 17, nullptr, nullptr, instance, nullptr);
  g_label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 1, 0, 78, 17, window, nullptr,
                            instance, nullptr);
  SendMessageW(g_label, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  ShowUptime();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetTimer(window, kTimerId, 1000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
