#include "platform/win32/version_resource.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/ansi_text.h"
#include "platform/win32/win32_paths.h"

namespace kestrova::win32 {
namespace {

std::wstring Hex4(WORD value) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(4, L'0');
  for (int place = 3; place >= 0; --place, value >>= 4) text[place] = kDigits[value & 0xF];
  return text;
}

}  // namespace

std::optional<VersionInfo> ReadVersionResource(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE) {
    return std::nullopt;
  }
  VersionInfo info;
  info.major = HIWORD(fixed->dwProductVersionMS);
  info.minor = LOWORD(fixed->dwProductVersionMS);
  info.revision = HIWORD(fixed->dwProductVersionLS);

  // The strings of the first language the resource has.
  struct Translation {
    WORD language;
    WORD code_page;
  }* translation = nullptr;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof(Translation)) {
    return std::nullopt;
  }
  const std::wstring query = L"\\StringFileInfo\\" + Hex4(translation->language) +
                             Hex4(translation->code_page) + L"\\ProductName";
  wchar_t* name = nullptr;
  if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&name), &length) ||
      length == 0) {
    return std::nullopt;
  }
  // The length counts the terminating null when there is one.
  std::wstring_view text(name, length);
  if (!text.empty() && text.back() == L'\0') text.remove_suffix(1);
  info.product_name = Narrow(text);
  if (info.product_name.empty()) return std::nullopt;
  return info;
}

std::optional<VersionInfo> ReadVersionResource() {
  const std::wstring path = ExecutablePath();
  if (path.empty()) return std::nullopt;
  return ReadVersionResource(path);
}

}  // namespace kestrova::win32
