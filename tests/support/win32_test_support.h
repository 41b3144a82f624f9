// What the Win32 backend tests share: a backend at a known dpi, the message
// loop run until something happened, and where a control is in its window.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "gui/gui.h"
#include "gui/win32/win32_backend.h"

namespace kestrova::gui::win32::testing {

// Runs the message loop until `done` holds or `seconds` have passed.
inline bool PumpUntil(Win32Backend& backend, const std::function<bool()>& done,
                      double seconds = 5) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    backend.PumpWaiting();
  }
  return true;
}

inline void Pump(Win32Backend& backend, double seconds = 0.1) {
  PumpUntil(
      backend, [] { return false; }, seconds);
}

// A control's place in its window's client area, in pixels.
inline RECT PlaceOf(const Control& control) {
  HWND handle = Win32Backend::HandleOf(control);
  RECT rect;
  GetWindowRect(handle, &rect);
  MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

inline std::wstring TextOf(HWND window) {
  wchar_t text[512];
  const int length = GetWindowTextW(window, text, 512);
  return std::wstring(text, length > 0 ? length : 0);
}

inline LOGFONTW FontOf(const Control& control) {
  LOGFONTW font{};
  auto handle =
      reinterpret_cast<HFONT>(SendMessageW(Win32Backend::HandleOf(control), WM_GETFONT, 0, 0));
  GetObjectW(handle, sizeof font, &font);
  return font;
}

// A backend at a known dpi, current for the test; forms made in the test
// body are gone before it goes.
class Win32Test : public ::testing::Test {
 protected:
  explicit Win32Test(int dpi = 96) : backend_(dpi) { SetBackend(&backend_); }
  ~Win32Test() override {
    Pump(backend_, 0.02);
    SetBackend(nullptr);
  }

  void ShowAndWait(Form& form) {
    form.Show();
    HWND window = Win32Backend::WindowOf(form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil(backend_, [&] { return IsWindowVisible(window) != FALSE; }));
    Pump(backend_, 0.1);
  }

  Win32Backend backend_;
};

}  // namespace kestrova::gui::win32::testing
