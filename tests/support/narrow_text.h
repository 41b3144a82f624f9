// A file name beyond ASCII, as the file code's narrow paths carry it.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // a Windows macro, not our platform's call
#endif

namespace kestrova {

// "café" as narrow text: in the ANSI code page on Windows (which depends on
// the system's locale; empty when it has no é), as Latin-1 bytes elsewhere.
inline std::string CafeInNarrowText() {
#ifdef _WIN32
  const bool utf8 = GetACP() == CP_UTF8;  // asking about lost characters fails there
  BOOL lost = FALSE;
  char narrow[16];
  const int length = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, L"caf\u00e9", 4,
                                         narrow, sizeof narrow, nullptr, utf8 ? nullptr : &lost);
  return length > 0 && !lost ? std::string(narrow, static_cast<size_t>(length)) : "";
#else
  return "caf\xE9";
#endif
}

}  // namespace kestrova
