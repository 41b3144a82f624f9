// Paths for the wide file calls. The program names paths in the ANSI code
// page; every file call on Windows takes them through here, so what one
// call writes another finds, at any length.
#pragma once

#include <string>
#include <string_view>

namespace kestrova::win32 {

// `path` as the wide file calls take it: as it is while it is short; made
// absolute and given the \\?\ form (\\?\UNC\ for a share) when it is too
// long for the classic calls, which then take it at any length.
std::wstring FilePath(std::string_view path);

// The running executable's full path, however long; empty when the system
// does not tell.
std::wstring ExecutablePath();

}  // namespace kestrova::win32
