#include "gui/win32/text.h"

#include "platform/win32/ansi_text.h"

namespace kestrova::gui::win32 {

// The platform's conversions: one code page rule for files and windows alike.
std::wstring Widen(std::string_view text) { return kestrova::win32::Widen(text); }

std::string Narrow(std::wstring_view text) { return kestrova::win32::Narrow(text); }

std::string ToUtf8(std::wstring_view text) { return kestrova::win32::ToUtf8(text); }

}  // namespace kestrova::gui::win32
