#include "platform/win32/ansi_text.h"

#include <windows.h>

namespace kestrova::win32 {
namespace {

std::string FromWide(UINT code_page, std::wstring_view wide, bool* lossless) {
  if (lossless) *lossless = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  // With UTF-8 as the code page every character has a form, and the call
  // fails if asked whether a default one was used.
  BOOL used_default = FALSE;
  BOOL* ask = lossless && code_page != CP_UTF8 && GetACP() != CP_UTF8 ? &used_default : nullptr;
  WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, nullptr, ask);
  if (lossless) *lossless = !used_default;
  return text;
}

}  // namespace

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view wide, bool* lossless) {
  return FromWide(CP_ACP, wide, lossless);
}

std::string ToUtf8(std::wstring_view wide) { return FromWide(CP_UTF8, wide, nullptr); }

std::wstring FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

}  // namespace kestrova::win32
