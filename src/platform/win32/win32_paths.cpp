#include "platform/win32/win32_paths.h"

#include <windows.h>

#include "platform/win32/ansi_text.h"

namespace kestrova::win32 {
namespace {

// The longest path every classic call takes: a folder's name must leave
// room for an 8.3 file name within MAX_PATH.
constexpr size_t kLongestClassicPath = MAX_PATH - 12;

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return {};
  full.resize(length);
  return full;
}

}  // namespace

std::wstring FilePath(std::string_view path) {
  std::wstring wide = Widen(path);
  if (StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  // A relative path grows by the current folder: the full one decides.
  std::wstring full = FullPath(wide);
  if (full.size() < kLongestClassicPath) return wide;
  // The \\?\ form is passed on unparsed: it must be absolute, with
  // backslashes and no "." or ".." (GetFullPathName has seen to that).
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring ExecutablePath() {
  // The path may exceed MAX_PATH; grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace kestrova::win32
