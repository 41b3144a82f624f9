// What the desktop says about its look, and the choices we make from it: a
// light or dark palette, the face to draw text in, text colours that stay
// readable. Plain code: the reading is in look.cpp and the window system's
// folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/gui.h"

namespace kestrova::gui::fltk {

enum class ColorScheme { kLight, kDark };

// What the desktop states; each field is empty or unset where it is silent.
struct DesktopLook {
  std::string user_scheme{};               // KESTROVA_COLOR_SCHEME: "light" or "dark"
  std::optional<uint32_t> color_scheme{};  // freedesktop appearance: 0 none, 1 dark, 2 light
  std::string gtk_theme{};                 // GTK_THEME, e.g. "Adwaita:dark"
  std::string theme_name{};                // the desktop's theme, e.g. "Arc-Dark"
  std::optional<int32_t> prefer_dark{};    // GTK's dark-theme preference
  std::string font_name{};                 // interface font, e.g. "Cantarell 11"
};

// Dark where the desktop asks for it, in this order: the user's own choice
// for this program, the freedesktop appearance setting (when it states a
// preference), GTK's dark-theme preference, then a theme named dark. Light
// otherwise.
ColorScheme ChooseColorScheme(const DesktopLook& look);

// Whether the freedesktop appearance setting could change the choice: not
// when the user made it for this program.
bool AppearanceMatters(const DesktopLook& look);

// The colour-scheme number in a settings-portal reply as the gdbus tool
// prints it ("(<<uint32 1>>,)"), or nullopt when the reply holds none.
std::optional<uint32_t> PortalColorScheme(std::string_view reply);

// The first family of a font description such as "Noto Sans Bold 10":
// "Noto Sans". Empty when it names none.
std::string FontFamily(std::string_view description);

struct Palette {
  Color background;  // windows, buttons
  Color field;       // text boxes
  Color foreground;  // text
  Color selection;   // marks, selected text
  Color tooltip;
  Color tooltip_text;
};

const Palette& PaletteFor(ColorScheme scheme);

// The colour to draw a control's text in. Black, a control's default, is the
// palette's text colour. In the light scheme other colours stay as the
// window gives them; in the dark one a colour too dark to read on the
// background is lightened, keeping its hue.
Color ShownTextColor(const Color& color, ColorScheme scheme);

// The contrast of two colours as the web's accessibility rules measure it,
// from 1 (none) to 21 (black on white).
double Contrast(const Color& a, const Color& b);

}  // namespace kestrova::gui::fltk
