// The XSETTINGS reader: the manager's bytes in either byte order, and data
// that is cut short or made up.

#include "gui/fltk/x11/xsettings.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova::gui::fltk {
namespace {

// Builds a manager's data, as a manager lays it out.
class Blob {
 public:
  explicit Blob(bool big_endian, uint32_t count) : big_endian_(big_endian) {
    data_ += static_cast<char>(big_endian ? 1 : 0);
    data_ += std::string(3, '\0');
    Number(7, 4);  // serial
    Number(count, 4);
  }

  Blob& Integer(const std::string& name, int32_t value) {
    Head(0, name);
    Number(static_cast<uint32_t>(value), 4);
    return *this;
  }
  Blob& Text(const std::string& name, const std::string& value) {
    Head(1, name);
    Number(static_cast<uint32_t>(value.size()), 4);
    Padded(value);
    return *this;
  }
  Blob& Colour(const std::string& name, uint16_t red, uint16_t green, uint16_t blue,
               uint16_t alpha) {
    Head(2, name);
    for (uint16_t part : {red, blue, green, alpha}) Number(part, 2);
    return *this;
  }
  Blob& Raw(const std::string& bytes) {
    data_ += bytes;
    return *this;
  }
  const std::string& data() const { return data_; }

 private:
  void Head(uint8_t type, const std::string& name) {
    data_ += static_cast<char>(type);
    data_ += '\0';
    Number(static_cast<uint32_t>(name.size()), 2);
    Padded(name);
    Number(3, 4);  // last change
  }
  void Padded(const std::string& text) {
    data_ += text;
    data_ += std::string((4 - text.size() % 4) % 4, '\0');
  }
  void Number(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      const int shift = 8 * (big_endian_ ? size - 1 - i : i);
      data_ += static_cast<char>((value >> shift) & 0xFF);
    }
  }

  bool big_endian_;
  std::string data_;
};

Blob ThreeKinds(bool big_endian) {
  return std::move(Blob(big_endian, 3)
                       .Text("Net/ThemeName", "Adwaita-dark")
                       .Integer("Gtk/ApplicationPreferDarkTheme", -2)
                       .Colour("Gtk/Colour", 0x1234, 0x5678, 0x9ABC, 0xFFFF));
}

TEST(XSettingsTest, ReadsEachKindInEitherByteOrder) {
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    const auto settings = ParseXSettings(ThreeKinds(big_endian).data());
    ASSERT_TRUE(settings.has_value());
    ASSERT_EQ(settings->size(), 3u);
    EXPECT_EQ((*settings)[0].name, "Net/ThemeName");  // 13 bytes: padded to 16
    EXPECT_EQ((*settings)[0].type, XSetting::Type::kString);
    EXPECT_EQ((*settings)[0].text, "Adwaita-dark");
    EXPECT_EQ((*settings)[1].type, XSetting::Type::kInteger);
    EXPECT_EQ((*settings)[1].integer, -2);
    EXPECT_EQ((*settings)[2].type, XSetting::Type::kColor);
    EXPECT_EQ((*settings)[2].color, (std::array<uint16_t, 4>{0x1234, 0x5678, 0x9ABC, 0xFFFF}));
    ASSERT_NE(FindXSetting(*settings, "Gtk/ApplicationPreferDarkTheme"), nullptr);
    EXPECT_EQ(FindXSetting(*settings, "Gtk/FontName"), nullptr);
  }
}

TEST(XSettingsTest, DataCutShortAnywhereIsRefused) {
  const std::string whole = ThreeKinds(false).data();
  for (size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(ParseXSettings(whole.substr(0, length)).has_value()) << "length " << length;
  }
}

TEST(XSettingsTest, MadeUpDataIsRefused) {
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"byte order neither 0 nor 1",
       std::string("\x02\0\0\0", 4) + Blob(false, 0).data().substr(4)},
      {"unknown type",
       Blob(false, 1).Raw(std::string("\x03\0\x01\0a\0\0\0\0\0\0\0\0\0\0\0", 16)).data()},
      {"more settings than the data can hold", Blob(false, 0xFFFFFFFF).data()},
      {"a string longer than the data",
       Blob(false, 1).Raw(std::string("\x01\0\x01\0a\0\0\0\0\0\0\0\xff\xff\xff\x7f", 16)).data()},
      {"a name longer than the data", Blob(false, 1).Raw(std::string("\0\0\xff\xff", 4)).data()},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ParseXSettings(c.data).has_value()) << c.what;
  }
}

TEST(XSettingsTest, NoSettingsAndTrailingBytesAreFine) {
  const auto none = ParseXSettings(Blob(true, 0).data());
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  // A manager may hand over more than it lists.
  const auto one = ParseXSettings(Blob(false, 1).Integer("A", 1).Raw("more").data());
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->size(), 1u);
}

TEST(DesktopLookTest, TakesTheDesktopsSettingsOfTheRightKind) {
  std::vector<XSetting> settings(4);
  settings[0] = {.name = "Net/ThemeName", .type = XSetting::Type::kString, .text = "Arc-Dark"};
  settings[1] = {.name = "Gtk/FontName", .type = XSetting::Type::kString, .text = "Cantarell 11"};
  settings[2] = {
      .name = "Gtk/ApplicationPreferDarkTheme", .type = XSetting::Type::kInteger, .integer = 1};
  // A setting of another kind than its name promises is ignored.
  settings[3] = {.name = "Net/ThemeName", .type = XSetting::Type::kInteger, .integer = 5};
  DesktopLook look;
  TakeXSettings(settings, look);
  EXPECT_EQ(look.theme_name, "Arc-Dark");
  EXPECT_EQ(look.font_name, "Cantarell 11");
  EXPECT_EQ(look.prefer_dark, 1);

  DesktopLook odd;
  TakeXSettings({settings[3]}, odd);
  EXPECT_EQ(odd.theme_name, "");
}

}  // namespace
}  // namespace kestrova::gui::fltk
