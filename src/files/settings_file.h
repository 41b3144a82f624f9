// The settings file: nine lines, one value each.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

// The nine values of the settings file, in file order.
struct SettingsValues {
  int32_t top = 0;   // main display top, twips
  int32_t left = 0;  // main display left, twips
  // Small, medium, large selected: True is -1, False 0, or a number read from the file.
  std::array<double, 3> sizes{0, -1, 0};
  int16_t keep_log = 0;  // read as a number rounded to 16 bits
  int16_t on_top = 0;
  double short_days = 7;
  double long_days = 30;
};

// How far a reading of the settings file got: the values before the first
// error, and how many of the nine lines were read (0 when the position,
// which is read as a pair, could not be read; 9 when all were).
struct SettingsReading {
  SettingsValues values;
  int count = 0;
};

// Reads the settings file at `path`; a missing or unreadable file reads as
// nothing (count 0).
SettingsReading ReadSettingsFile(const std::string& path);

// Replaces the file with the nine lines; false, leaving the old file, on failure.
bool WriteSettingsFile(const std::string& path, const SettingsValues& values);

// The settings file as text: the nine lines, each ending in CR LF. Numbers
// have a full stop as the decimal point whatever the locale. OverflowError
// when a value cannot be written (not finite).
std::string SettingsText(const SettingsValues& values);

// Reads settings text as ReadSettingsFile does. Never throws.
SettingsReading ParseSettings(std::string_view text);

}  // namespace kestrova
