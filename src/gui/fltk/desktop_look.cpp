#include "gui/fltk/desktop_look.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrova::gui::fltk {
namespace {

// Text that reads comfortably: the accessibility rules' figure for body text.
constexpr double kReadableContrast = 4.5;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "Adwaita-dark", "Breeze-Dark", and GTK_THEME's "Adwaita:dark".
bool NamesDarkTheme(std::string_view name) {
  const std::string lower = Lower(name);
  return EndsWith(lower, "-dark") || EndsWith(lower, ":dark");
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsSize(std::string_view word) {
  if (EndsWith(word, "px")) word.remove_suffix(2);
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
  });
}

// The words a font description uses for style, weight, stretch and variant.
bool IsStyleWord(std::string_view word) {
  static constexpr std::string_view kWords[] = {
      "normal",         "roman",         "oblique",         "italic",          "small-caps",
      "thin",           "ultra-light",   "extra-light",     "light",           "semi-light",
      "demi-light",     "book",          "regular",         "medium",          "semi-bold",
      "demi-bold",      "bold",          "ultra-bold",      "extra-bold",      "heavy",
      "black",          "ultra-black",   "ultra-condensed", "extra-condensed", "condensed",
      "semi-condensed", "semi-expanded", "expanded",        "extra-expanded",  "ultra-expanded"};
  const std::string lower = Lower(word);
  return std::find(std::begin(kWords), std::end(kWords), lower) != std::end(kWords);
}

double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Color& color) {
  return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

uint8_t Mix(uint8_t from, uint8_t to, double share) {
  return static_cast<uint8_t>(std::lround(from + (to - from) * share));
}

}  // namespace

bool AppearanceMatters(const DesktopLook& look) {
  const std::string user = Lower(look.user_scheme);
  return user != "dark" && user != "light";
}

ColorScheme ChooseColorScheme(const DesktopLook& look) {
  const std::string user = Lower(look.user_scheme);
  if (user == "dark") return ColorScheme::kDark;
  if (user == "light") return ColorScheme::kLight;
  if (look.color_scheme == 1u) return ColorScheme::kDark;
  if (look.color_scheme == 2u) return ColorScheme::kLight;
  if (look.prefer_dark.value_or(0) != 0) return ColorScheme::kDark;
  // GTK_THEME overrides the desktop's theme for GTK programs; so here.
  const std::string& theme = look.gtk_theme.empty() ? look.theme_name : look.gtk_theme;
  return NamesDarkTheme(theme) ? ColorScheme::kDark : ColorScheme::kLight;
}

std::optional<uint32_t> PortalColorScheme(std::string_view reply) {
  constexpr std::string_view kType = "uint32 ";
  const size_t at = reply.find(kType);
  if (at == std::string_view::npos) return std::nullopt;
  uint32_t value = 0;
  size_t digits = 0;
  for (size_t i = at + kType.size(); i < reply.size() && digits < 9; ++i, ++digits) {
    if (!std::isdigit(static_cast<unsigned char>(reply[i]))) break;
    value = value * 10 + static_cast<uint32_t>(reply[i] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

std::string FontFamily(std::string_view description) {
  // The family list ends at its last comma; without one, the words before
  // the style words and the size.
  std::string_view text = Trim(description);
  if (const size_t comma = text.find(','); comma != std::string_view::npos) {
    return std::string(Trim(text.substr(0, comma)));
  }
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    text = blank == std::string_view::npos ? std::string_view() : Trim(text.substr(blank));
  }
  if (!words.empty() && IsSize(words.back())) words.pop_back();
  // A family is never all style words ("Light 10" is no family at all).
  while (words.size() > 1 && IsStyleWord(words.back())) words.pop_back();
  if (words.size() == 1 && (IsStyleWord(words[0]) || IsSize(words[0]))) words.clear();
  std::string family;
  for (std::string_view word : words) {
    if (!family.empty()) family += ' ';
    family += word;
  }
  return family;
}

const Palette& PaletteFor(ColorScheme scheme) {
  // Close to what the common desktops' default themes use.
  static const Palette kLight{{246, 245, 244}, {255, 255, 255}, {36, 36, 36},
                              {53, 132, 228},  {255, 255, 225}, {0, 0, 0}};
  // Dark fields are lighter than the window, as current dark themes draw
  // them: an empty check box or option button then still shows.
  static const Palette kDark{{48, 48, 48},   {72, 72, 72}, {238, 238, 236},
                             {53, 132, 228}, {28, 28, 28}, {238, 238, 236}};
  return scheme == ColorScheme::kDark ? kDark : kLight;
}

Color ShownTextColor(const Color& color, ColorScheme scheme) {
  const Palette& palette = PaletteFor(scheme);
  if (color == Color{}) return palette.foreground;
  if (scheme == ColorScheme::kLight) return color;
  // Towards white in small steps, so the hue stays as far as it can.
  Color shown = color;
  for (int step = 1; step <= 20 && Contrast(shown, palette.background) < kReadableContrast;
       ++step) {
    const double share = step / 20.0;
    shown = {Mix(color.red, 255, share), Mix(color.green, 255, share), Mix(color.blue, 255, share)};
  }
  return shown;
}

double Contrast(const Color& a, const Color& b) {
  const double la = Luminance(a) + 0.05;
  const double lb = Luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

}  // namespace kestrova::gui::fltk
