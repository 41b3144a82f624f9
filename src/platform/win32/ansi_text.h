// Our texts on their way to and from the system's wide-character calls.
// The program holds paths, captions and file contents in the ANSI code
// page; every conversion between that and the wide calls is made here.
#pragma once

#include <string>
#include <string_view>

namespace kestrova::win32 {

// `text` from the ANSI code page.
std::wstring Widen(std::string_view text);

// `wide` in the ANSI code page. `lossless`, when given, tells whether every
// character had an ANSI form.
std::string Narrow(std::wstring_view wide, bool* lossless = nullptr);

// UTF-8 from wide text (the command line's switches).
std::string ToUtf8(std::wstring_view wide);

// Wide text from UTF-8 (the translations' catalogues).
std::wstring FromUtf8(std::string_view utf8);

}  // namespace kestrova::win32
