// Lists what a screen reader is told about every control of a window: one
// line per child window, "role<TAB>name<TAB>class<TAB>note", from the
// system's accessibility proxies. Where a proxy refuses or gives no name,
// "?" and "text:" with the window's text (its access key mark taken out, as
// the proxies do) stand in, and the note tells what a reader still finds:
// "answers" for a window that offers its own accessible object, and for a
// text box "label:" with the static text just before it, which names it.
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

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// One line of the listing: line breaks become blanks, the first single '&'
// goes.
std::wstring Shown(std::wstring text, bool drop_access_mark) {
  for (wchar_t& c : text) {
    if (c == L'\r' || c == L'\n') c = L' ';
  }
  if (!drop_access_mark) return text;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    text.erase(i, 1);
    break;
  }
  return text;
}

std::wstring Note(HWND child, const std::wstring& class_name) {
  if (_wcsicmp(class_name.c_str(), L"Edit") == 0) {
    HWND previous = GetWindow(child, GW_HWNDPREV);
    if (previous != nullptr && _wcsicmp(ClassOf(previous).c_str(), L"Static") == 0) {
      return L"label:" + Shown(WindowText(previous), true);
    }
    return L"";
  }
  DWORD_PTR answer = 0;
  if (SendMessageTimeoutW(child, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT),
                          SMTO_ABORTIFHUNG, 2000, &answer) != 0 &&
      answer != 0) {
    return L"answers";
  }
  return L"";
}

BOOL CALLBACK ListChild(HWND child, LPARAM) {
  const std::wstring class_name = ClassOf(child);
  std::wstring role = L"?";
  std::wstring name;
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
    if (accessible->get_accName(self, &value) == S_OK && value != nullptr) name = value;
    SysFreeString(value);
    accessible->Release();
  }
  const std::wstring shown =
      !name.empty() ? Shown(name, false) : L"text:" + Shown(WindowText(child), true);
  std::printf("%s\t%s\t%s\t%s\n", Utf8(role).c_str(), Utf8(shown).c_str(), Utf8(class_name).c_str(),
              Utf8(Note(child, class_name)).c_str());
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
