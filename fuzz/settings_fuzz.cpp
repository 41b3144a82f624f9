// The settings reader over any bytes: it never throws, and whatever it reads
// completely is written back so that it reads the same again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/File_Functions.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kestrova::SettingsReading reading = kestrova::ParseSettings(text);
  Check(reading.count >= 0 && reading.count <= kestrova::kSettingLineCount);
  if (reading.count < kestrova::kSettingLineCount) return 0;

  const kestrova::SettingsValues& read = reading.values;
  if (!std::isfinite(read.short_days) || !std::isfinite(read.long_days)) return 0;
  const kestrova::SettingsReading again = kestrova::ParseSettings(kestrova::SettingsText(read));
  const kestrova::SettingsValues& back = again.values;
  Check(again.count == kestrova::kSettingLineCount);
  Check(back.top == read.top && back.left == read.left);
  for (int i = 0; i < kestrova::kSizeLineCount; ++i)
    Check((back.sizes[i] != 0) == (read.sizes[i] != 0));
  Check(back.keep_log == read.keep_log && back.on_top == read.on_top);
  Check(back.short_days == read.short_days && back.long_days == read.long_days);
  return 0;
}
