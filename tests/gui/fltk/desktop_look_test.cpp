// The choices made from what the desktop states: light or dark, the face,
// and text colours that stay readable.

#include "gui/fltk/desktop_look.h"

#include <gtest/gtest.h>

namespace kestrova::gui::fltk {
namespace {

TEST(DesktopLookTest, ChoosesDarkOnlyWhereTheDesktopSaysSo) {
  const struct {
    const char* what;
    DesktopLook look;
    ColorScheme expected;
  } cases[] = {
      {"nothing stated", {}, ColorScheme::kLight},
      {"light theme", {.theme_name = "Adwaita"}, ColorScheme::kLight},
      {"dark theme", {.theme_name = "Adwaita-dark"}, ColorScheme::kDark},
      {"dark theme, capital", {.theme_name = "Breeze-Dark"}, ColorScheme::kDark},
      {"dark only inside the name", {.theme_name = "Darkly-blue"}, ColorScheme::kLight},
      {"GTK_THEME variant", {.gtk_theme = "Adwaita:dark"}, ColorScheme::kDark},
      {"GTK_THEME over the desktop's theme",
       {.gtk_theme = "Adwaita", .theme_name = "Adwaita-dark"},
       ColorScheme::kLight},
      {"GTK prefers dark", {.prefer_dark = 1}, ColorScheme::kDark},
      {"appearance dark over a light theme",
       {.color_scheme = 1u, .theme_name = "Adwaita"},
       ColorScheme::kDark},
      {"appearance light over a dark theme",
       {.color_scheme = 2u, .theme_name = "Adwaita-dark"},
       ColorScheme::kLight},
      {"appearance without preference: the theme decides",
       {.color_scheme = 0u, .theme_name = "Yaru-dark"},
       ColorScheme::kDark},
      {"the user's choice over everything",
       {.user_scheme = "light", .color_scheme = 1u, .theme_name = "Adwaita-dark"},
       ColorScheme::kLight},
      {"the user's choice, any case", {.user_scheme = "Dark"}, ColorScheme::kDark},
      {"an unknown choice of the user is no choice",
       {.user_scheme = "blue", .theme_name = "Adwaita-dark"},
       ColorScheme::kDark},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColorScheme(c.look), c.expected) << c.what;
  }
  // The session bus is asked only where its answer could count.
  EXPECT_TRUE(AppearanceMatters({}));
  EXPECT_TRUE(AppearanceMatters({.user_scheme = "blue"}));
  EXPECT_FALSE(AppearanceMatters({.user_scheme = "LIGHT"}));
}

TEST(DesktopLookTest, ReadsThePortalsReply) {
  const struct {
    const char* reply;
    std::optional<uint32_t> expected;
  } cases[] = {
      {"(<<uint32 1>>,)\n", 1u},                              // Read: a variant inside a variant
      {"(<uint32 2>,)\n", 2u},                                // ReadOne
      {"(<<uint32 0>>,)\n", 0u},         {"", std::nullopt},  // no portal, no bus, no gdbus
      {"(<<'dark'>>,)\n", std::nullopt}, {"(<<uint32 >>,)\n", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PortalColorScheme(c.reply), c.expected) << c.reply;
  }
}

TEST(DesktopLookTest, FontFamilyOfADescription) {
  const struct {
    const char* description;
    const char* family;
  } cases[] = {
      {"Cantarell 11", "Cantarell"},
      {"Noto Sans 10", "Noto Sans"},
      {"Ubuntu Bold Italic 11", "Ubuntu"},
      {"DejaVu Sans Book 10", "DejaVu Sans"},
      {"Source Sans Pro Semi-Bold 9.5", "Source Sans Pro"},
      {"Inter 12px", "Inter"},
      {"Noto Sans, Cantarell 10", "Noto Sans"},
      {"Sans", "Sans"},
      {"  Liberation Sans   10 ", "Liberation Sans"},
      {"Bold 10", ""},
      {"10", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FontFamily(c.description), c.family) << c.description;
  }
}

TEST(DesktopLookTest, TextColoursStayReadable) {
  const Color display_blue{0, 0, 64};  // the display's own
  const Color link_blue{0, 0, 255};
  // Light: the windows' colours as given; black is the palette's text.
  EXPECT_EQ(ShownTextColor(display_blue, ColorScheme::kLight), display_blue);
  EXPECT_EQ(ShownTextColor(link_blue, ColorScheme::kLight), link_blue);
  EXPECT_EQ(ShownTextColor({}, ColorScheme::kLight), PaletteFor(ColorScheme::kLight).foreground);
  // Dark: every colour reads on the background, and the blues stay blue.
  const Color background = PaletteFor(ColorScheme::kDark).background;
  for (const Color& color : {display_blue, link_blue, Color{}, Color{128, 0, 0}}) {
    const Color shown = ShownTextColor(color, ColorScheme::kDark);
    EXPECT_GE(Contrast(shown, background), 4.5)
        << int{color.red} << "," << int{color.green} << "," << int{color.blue};
  }
  for (const Color& blue : {display_blue, link_blue}) {
    const Color shown = ShownTextColor(blue, ColorScheme::kDark);
    EXPECT_GT(shown.blue, shown.red);
    EXPECT_EQ(shown.red, shown.green);
  }
  // A colour that already reads is left alone.
  EXPECT_EQ(ShownTextColor({255, 200, 0}, ColorScheme::kDark), (Color{255, 200, 0}));
  // Both palettes' own text reads on their backgrounds.
  for (ColorScheme scheme : {ColorScheme::kLight, ColorScheme::kDark}) {
    const Palette& palette = PaletteFor(scheme);
    EXPECT_GE(Contrast(palette.foreground, palette.background), 7);
    EXPECT_GE(Contrast(palette.foreground, palette.field), 7);
    EXPECT_GE(Contrast(palette.tooltip_text, palette.tooltip), 7);
  }
}

}  // namespace
}  // namespace kestrova::gui::fltk
