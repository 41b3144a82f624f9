// The desktop's settings as an XSETTINGS manager publishes them: the
// property _XSETTINGS_SETTINGS on the owner of the _XSETTINGS_S<screen>
// selection, a small binary format. This reads the bytes;
// x11_window_system.cpp fetches them from the X server. Outside input: any
// byte string is safe to parse.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/fltk/desktop_look.h"

namespace kestrova::gui::fltk {

struct XSetting {
  enum class Type : uint8_t { kInteger = 0, kString = 1, kColor = 2 };

  std::string name{};  // e.g. "Net/ThemeName"
  Type type = Type::kInteger;
  int32_t integer = 0;
  std::string text{};
  std::array<uint16_t, 4> color{};  // red, green, blue, alpha

  friend bool operator==(const XSetting&, const XSetting&) = default;
};

// The settings in `data`, in the order it lists them; nullopt when the data
// is cut short, names an unknown type or is otherwise malformed (then none
// of it is trusted).
std::optional<std::vector<XSetting>> ParseXSettings(std::string_view data);

// The setting called `name`, or null.
const XSetting* FindXSetting(const std::vector<XSetting>& settings, std::string_view name);

// Fills the fields of `look` a manager's settings state: the theme's name,
// GTK's dark preference and the interface font.
void TakeXSettings(const std::vector<XSetting>& settings, DesktopLook& look);

}  // namespace kestrova::gui::fltk
