#include "gui/win32/dpi.h"

namespace kestrova::gui::win32 {
namespace {

constexpr int kDefaultDpi = 96;

// Looked up once; null where this Windows lacks the call.
template <typename Function>
Function Lookup(const wchar_t* module_name, const char* name) {
  HMODULE module = GetModuleHandleW(module_name);
  if (module == nullptr) module = LoadLibraryW(module_name);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetDpiForSystemCall = UINT(WINAPI*)();
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

int Plausible(UINT dpi) { return dpi >= 48 && dpi <= 960 ? static_cast<int>(dpi) : 0; }

}  // namespace

int SystemDpi() {
  static const int dpi = [] {
    static const auto get_dpi_for_system =
        Lookup<GetDpiForSystemCall>(L"user32.dll", "GetDpiForSystem");
    if (get_dpi_for_system != nullptr) {
      if (int dpi = Plausible(get_dpi_for_system())) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? Plausible(GetDeviceCaps(screen, LOGPIXELSY)) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi != 0 ? dpi : kDefaultDpi;
  }();
  return dpi;
}

int WindowDpi(HWND window) {
  static const auto get_dpi_for_window =
      Lookup<GetDpiForWindowCall>(L"user32.dll", "GetDpiForWindow");
  if (get_dpi_for_window != nullptr && window != nullptr) {
    if (int dpi = Plausible(get_dpi_for_window(window))) return dpi;
  }
  return SystemDpi();
}

int DpiAtPoint(POINT point) {
  static const auto get_dpi_for_monitor =
      Lookup<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
  if (get_dpi_for_monitor != nullptr) {
    UINT x = 0;
    UINT y = 0;
    constexpr int kEffectiveDpi = 0;
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (SUCCEEDED(get_dpi_for_monitor(monitor, kEffectiveDpi, &x, &y))) {
      if (int dpi = Plausible(y)) return dpi;
    }
  }
  return SystemDpi();
}

SIZE OuterSize(int width, int height, DWORD style, DWORD ex_style, int dpi) {
  static const auto adjust_for_dpi =
      Lookup<AdjustWindowRectExForDpiCall>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT rect{0, 0, width, height};
  if (adjust_for_dpi != nullptr) {
    adjust_for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace kestrova::gui::win32
