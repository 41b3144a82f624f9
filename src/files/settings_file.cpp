// The settings file: nine lines, one value each, read back in the same order.
// Saved whole through ReplaceFile, so a failed save keeps the old file.

#include "files/settings_file.h"

#include <string>
#include <string_view>

#include "core/values.h"
#include "files/file_text.h"
#include "platform/platform.h"

namespace kestrova {

std::string SettingsText(const SettingsValues& values) {
  std::string text;
  const auto line = [&text](const std::string& value) {
    text += value;
    text += "\r\n";
  };
  line(NumberField(values.top));
  line(NumberField(values.left));
  for (double size : values.sizes) line(TruthField(size != 0));
  line(NumberField(values.keep_log));
  line(NumberField(values.on_top));
  line(NumberField(values.short_days));
  line(NumberField(values.long_days));
  return text;
}

SettingsReading ParseSettings(std::string_view text) {
  SettingsReading reading;
  SettingsValues& values = reading.values;
  try {
    FieldReader reader(text.substr(ByteOrderMarkLength(text)));
    // The position is one read: both values or neither.
    const int32_t top = RoundToInt32(reader.ReadNumber());
    const int32_t left = RoundToInt32(reader.ReadNumber());
    values.top = top;
    values.left = left;
    reading.count = 2;
    for (double& size : values.sizes) {
      size = reader.ReadTruthOrNumber();
      ++reading.count;
    }
    values.keep_log = RoundToInt16(reader.ReadNumber());
    ++reading.count;
    values.on_top = RoundToInt16(reader.ReadNumber());
    ++reading.count;
    values.short_days = reader.ReadNumber();
    ++reading.count;
    values.long_days = reader.ReadNumber();
    ++reading.count;
  } catch (...) {
    // The first value that cannot be read ends the reading; what came before stands.
  }
  return reading;
}

SettingsReading ReadSettingsFile(const std::string& path) {
  try {
    std::string text;
    if (ReadWholeFile(path, text) != FileRead::kRead) return {};
    return ParseSettings(text);
  } catch (...) {
    return {};
  }
}

bool WriteSettingsFile(const std::string& path, const SettingsValues& values) {
  try {
    // Something there that cannot be read (no permission, a folder, a
    // device) is not ours to replace with the defaults.
    std::string old_text;
    if (ReadWholeFile(path, old_text) == FileRead::kFailed) return false;
    // The whole text first: a value that cannot be written leaves the file untouched.
    return CurrentPlatform().ReplaceFile(path, SettingsText(values));
  } catch (...) {
    return false;
  }
}

}  // namespace kestrova
