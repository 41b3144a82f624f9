// A second start of the program leads back to the running copy: it finds
// the running copy's message window (a top-level window of a known class,
// on this desktop, so this user's session's) and posts it a message the
// system registers by name; the running copy then shows its Options window.
#pragma once

#include <windows.h>

namespace kestrova::win32 {

// The class of the window that hears the system's messages for the program.
inline constexpr wchar_t kMessageWindowClass[] = L"KestrovaMessageWindow";

// The message that asks the running copy to show its Options window.
UINT ShowOptionsMessage();

// As Platform::AskRunningCopyToShow: posts the message to the message window
// of every other process of ours on this desktop, after letting it take the
// foreground.
bool AskRunningCopyToShow();

}  // namespace kestrova::win32
