// Lists what a screen reader is told about every control of a window: one
// line per child window, "role<TAB>name<TAB>class", from the system's
// accessibility proxies. Where a proxy gives no name or none at all, the
// window's text follows with "text:" instead, so the caller sees what a
// reader would fall back to.
// Usage: accessible_names "Window title"

#include <windows.h>
// After <windows.h>.
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

BOOL CALLBACK ListChild(HWND child, LPARAM) {
  wchar_t class_name[64] = {};
  GetClassNameW(child, class_name, 64);
  std::wstring role = L"?";
  std::wstring name;
  bool named = false;
  IAccessible* accessible = nullptr;
  if (SUCCEEDED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           reinterpret_cast<void**>(&accessible))) &&
      accessible != nullptr) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role_value;
    VariantInit(&role_value);
    if (SUCCEEDED(accessible->get_accRole(self, &role_value)) && role_value.vt == VT_I4) {
      wchar_t role_text[64] = {};
      GetRoleTextW(static_cast<DWORD>(role_value.lVal), role_text, 64);
      role = role_text;
    }
    BSTR value = nullptr;
    if (accessible->get_accName(self, &value) == S_OK && value != nullptr) {
      name = value;
      named = !name.empty();
    }
    SysFreeString(value);
    accessible->Release();
  }
  if (named) {
    std::printf("%s\t%s\t%s\n", Utf8(role).c_str(), Utf8(name).c_str(), Utf8(class_name).c_str());
  } else {
    std::printf("%s\ttext:%s\t%s\n", Utf8(role).c_str(), Utf8(WindowText(child)).c_str(),
                Utf8(class_name).c_str());
  }
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: accessible_names \"Window title\"\n");
    return 2;
  }
  CoInitialize(nullptr);
  const std::wstring title(argv[1], argv[1] + std::strlen(argv[1]));
  HWND window = FindWindowW(nullptr, title.c_str());
  if (window == nullptr) {
    std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
    return 1;
  }
  EnumChildWindows(window, ListChild, 0);
  CoUninitialize();
  return 0;
}
