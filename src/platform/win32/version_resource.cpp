#include "platform/win32/version_resource.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace kestrova::win32 {
namespace {

std::wstring Hex4(WORD value) {
  constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(4, L'0');
  for (int place = 3; place >= 0; --place, value >>= 4) text[place] = kDigits[value & 0xF];
  return text;
}

// In the ANSI code page, as the model holds its texts.
std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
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
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return ReadVersionResource(path);
}

}  // namespace kestrova::win32
