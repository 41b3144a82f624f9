#include "platform/win32/win32_paths.h"

#include <windows.h>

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

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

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

}  // namespace kestrova::win32
