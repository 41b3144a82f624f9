// Kept apart from the windows: the Windows headers define names (MessageBox
// among them) that clash with our window layer's.
#include "ui/normal_file.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace kestrova {

bool IsNormalFile(const std::string& path) {
#ifdef _WIN32
  // Paths are ANSI text throughout the program.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  return (attributes & kNotNormal) == 0;
#else
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
#endif
}

}  // namespace kestrova
