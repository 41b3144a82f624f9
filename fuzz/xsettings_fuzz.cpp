// The desktop settings reader over any bytes, and what the look takes from
// it: nothing reads past the data, and each setting it keeps fits in it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/fltk/desktop_look.h"
#include "gui/fltk/x11/xsettings.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrova::gui::fltk;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The same bytes as a font description and as a portal's reply.
  Check(FontFamily(bytes).size() <= size);
  PortalColorScheme(bytes);

  const auto settings = ParseXSettings(bytes);
  if (!settings) return 0;
  size_t held = 0;
  for (const XSetting& setting : *settings) held += setting.name.size() + setting.text.size();
  Check(held <= size);
  DesktopLook look;
  TakeXSettings(*settings, look);
  ChooseColorScheme(look);
  FontFamily(look.font_name);
  return 0;
}
