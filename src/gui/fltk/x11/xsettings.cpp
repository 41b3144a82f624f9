#include "gui/fltk/x11/xsettings.h"

namespace kestrova::gui::fltk {
namespace {

// Reads the format's fields in the byte order its first byte names.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}

  bool ok() const { return ok_; }
  void set_big_endian(bool big) { big_endian_ = big; }

  uint32_t Number(size_t size) {
    if (!Have(size)) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      const auto byte = static_cast<uint8_t>(data_[at_ + (big_endian_ ? i : size - 1 - i)]);
      value = (value << 8) | byte;
    }
    at_ += size;
    return value;
  }

  std::string Text(size_t length) {
    if (!Have(length)) return {};
    std::string text(data_.substr(at_, length));
    at_ += length;
    return text;
  }

  void Skip(size_t count) {
    if (Have(count)) at_ += count;
  }

  // Texts are padded to a multiple of four bytes.
  void SkipPadding(size_t length) { Skip((4 - length % 4) % 4); }

  size_t left() const { return data_.size() - at_; }

 private:
  bool Have(size_t count) {
    if (ok_ && count <= data_.size() - at_) return true;
    ok_ = false;
    return false;
  }

  std::string_view data_;
  size_t at_ = 0;
  bool big_endian_ = false;
  bool ok_ = true;
};

// The smallest a setting takes: type, pad, name length, last-change serial
// and a four-byte value.
constexpr size_t kSmallestSetting = 12;

}  // namespace

std::optional<std::vector<XSetting>> ParseXSettings(std::string_view data) {
  Reader reader(data);
  const uint32_t order = reader.Number(1);
  if (order > 1) return std::nullopt;
  reader.set_big_endian(order == 1);
  reader.Skip(3);
  reader.Number(4);  // the manager's serial
  const uint32_t count = reader.Number(4);
  if (!reader.ok() || count > reader.left() / kSmallestSetting) return std::nullopt;

  std::vector<XSetting> settings;
  settings.reserve(count);
  for (uint32_t n = 0; n < count; ++n) {
    XSetting setting;
    const uint32_t type = reader.Number(1);
    reader.Skip(1);
    const uint32_t name_length = reader.Number(2);
    setting.name = reader.Text(name_length);
    reader.SkipPadding(name_length);
    reader.Number(4);  // when it last changed
    switch (type) {
      case 0:
        setting.type = XSetting::Type::kInteger;
        setting.integer = static_cast<int32_t>(reader.Number(4));
        break;
      case 1: {
        setting.type = XSetting::Type::kString;
        const uint32_t length = reader.Number(4);
        setting.text = reader.Text(length);
        reader.SkipPadding(length);
        break;
      }
      case 2:
        setting.type = XSetting::Type::kColor;
        // Stored red, blue, green, alpha.
        setting.color[0] = static_cast<uint16_t>(reader.Number(2));
        setting.color[2] = static_cast<uint16_t>(reader.Number(2));
        setting.color[1] = static_cast<uint16_t>(reader.Number(2));
        setting.color[3] = static_cast<uint16_t>(reader.Number(2));
        break;
      default:
        return std::nullopt;
    }
    if (!reader.ok()) return std::nullopt;
    settings.push_back(std::move(setting));
  }
  return settings;
}

const XSetting* FindXSetting(const std::vector<XSetting>& settings, std::string_view name) {
  for (const XSetting& setting : settings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

void TakeXSettings(const std::vector<XSetting>& settings, DesktopLook& look) {
  if (const XSetting* theme = FindXSetting(settings, "Net/ThemeName");
      theme != nullptr && theme->type == XSetting::Type::kString) {
    look.theme_name = theme->text;
  }
  if (const XSetting* dark = FindXSetting(settings, "Gtk/ApplicationPreferDarkTheme");
      dark != nullptr && dark->type == XSetting::Type::kInteger) {
    look.prefer_dark = dark->integer;
  }
  if (const XSetting* font = FindXSetting(settings, "Gtk/FontName");
      font != nullptr && font->type == XSetting::Type::kString) {
    look.font_name = font->text;
  }
}

}  // namespace kestrova::gui::fltk
