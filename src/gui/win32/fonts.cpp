#include "gui/win32/fonts.h"

#include <map>
#include <string>
#include <tuple>

#include "gui/units.h"
#include "gui/win32/text.h"

namespace kestrova::gui::win32 {
namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool HasFace(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

const wchar_t* FaceFor(const std::string& name) {
  static const bool has_scalable = HasFace(L"Microsoft Sans Serif");
  static std::map<std::string, std::wstring> faces;
  if (name == "MS Sans Serif" && has_scalable) return L"Microsoft Sans Serif";
  auto [entry, added] = faces.try_emplace(name);
  if (added) entry->second = Widen(name);
  return entry->second.c_str();
}

HFONT FontFor(const Font& font, int dpi) {
  using Key = std::tuple<std::string, double, bool, bool, int>;
  static std::map<Key, HFONT> fonts;
  const Key key{font.name, font.size, font.bold, font.underline, dpi};
  if (auto found = fonts.find(key); found != fonts.end()) return found->second;
  LOGFONTW wanted{};
  // Negative: the character height, as a point size means it.
  wanted.lfHeight = -PointsToPixels(font.size, dpi);
  wanted.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  wanted.lfUnderline = font.underline ? TRUE : FALSE;
  wanted.lfCharSet = DEFAULT_CHARSET;
  wanted.lfQuality = DEFAULT_QUALITY;
  lstrcpynW(wanted.lfFaceName, FaceFor(font.name), LF_FACESIZE);
  HFONT made = CreateFontIndirectW(&wanted);
  fonts.emplace(key, made);
  return made;
}

}  // namespace kestrova::gui::win32
