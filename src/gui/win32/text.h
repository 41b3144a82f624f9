// Our texts on their way to and from the system's wide-character calls.
// The model holds them in the ANSI code page, as the platform layer and the
// files do; line breaks are CR LF, as the system's controls want them.
#pragma once

#include <string>
#include <string_view>

namespace kestrova::gui::win32 {

std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// UTF-8 from the wide command line, for the switches.
std::string ToUtf8(std::wstring_view text);

}  // namespace kestrova::gui::win32
