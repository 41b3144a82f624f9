// The settings file: each line of kSettingLines, read back in the same order.
// Saved whole through ReplaceFile, so a failed save keeps the old file.

#include "files/settings_file.h"

#include <string>
#include <string_view>
#include <variant>

#include "core/values.h"
#include "files/file_text.h"
#include "platform/platform.h"

namespace kestrova {

namespace {

double ValueOf(const SettingField& field) {
  return std::visit([](auto* value) { return static_cast<double>(*value); }, field);
}

std::string LineText(SettingType type, double value) {
  return type == SettingType::kTruth ? TruthField(value != 0) : NumberField(value);
}

void ReadLine(FieldReader& reader, SettingType type, const SettingField& field) {
  switch (type) {
    case SettingType::kPosition:
      *std::get<int32_t*>(field) = RoundToInt32(reader.ReadNumber());
      return;
    case SettingType::kTruth:
      *std::get<double*>(field) = reader.ReadTruthOrNumber();
      return;
    case SettingType::kCheck:
      *std::get<int16_t*>(field) = RoundToInt16(reader.ReadNumber());
      return;
    case SettingType::kPeriod:
      *std::get<double*>(field) = reader.ReadNumber();
      return;
  }
}

}  // namespace

std::string SettingsText(const SettingsValues& values) {
  SettingsValues copy = values;
  std::string text;
  for (const SettingLineRule& line : kSettingLines) {
    text += LineText(line.type, ValueOf(line.field(copy)));
    text += "\r\n";
  }
  return text;
}

SettingsReading ParseSettings(std::string_view text) {
  SettingsReading reading;
  // Lines are read into a copy and taken a whole line (or pair) at a time.
  SettingsValues next = reading.values;
  try {
    FieldReader reader(text.substr(ByteOrderMarkLength(text)));
    for (int i = 0; i < kSettingLineCount; ++i) {
      const SettingLineRule& line = kSettingLines[i];
      ReadLine(reader, line.type, line.field(next));
      if (line.pairs_with_next) continue;
      reading.values = next;
      reading.count = i + 1;
    }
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
