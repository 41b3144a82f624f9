#include "platform/win32/other_start.h"

namespace kestrova::win32 {

UINT ShowOptionsMessage() {
  static const UINT message = RegisterWindowMessageW(L"Kestrova.ShowOptions");
  return message;
}

bool AskRunningCopyToShow() {
  const UINT message = ShowOptionsMessage();
  if (message == 0) return false;
  bool told = false;
  // This process made a message window of its own before it learnt that
  // another copy runs.
  for (HWND window = FindWindowExW(nullptr, nullptr, kMessageWindowClass, nullptr);
       window != nullptr; window = FindWindowExW(nullptr, window, kMessageWindowClass, nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == 0 || process == GetCurrentProcessId()) continue;
    // This start is the user's own act, and its rights to the foreground
    // pass to the copy that is to come to the front.
    AllowSetForegroundWindow(process);
    told = PostMessageW(window, message, 0, 0) || told;
  }
  return told;
}

}  // namespace kestrova::win32
