// The settings file: one value a line, declared once in kSettingLines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kestrova {

// One line for each display size (small, medium, large); the medium one is
// selected when the file does not say.
inline constexpr int kSizeLineCount = 3;
inline constexpr int kDefaultSizeLine = 1;

constexpr std::array<double, kSizeLineCount> DefaultSizes() {
  std::array<double, kSizeLineCount> sizes{};
  sizes[kDefaultSizeLine] = -1;
  return sizes;
}

// The settings' values, in file order, with the values they have when the
// file does not give them.
struct SettingsValues {
  int32_t top = 0;   // main display top, twips
  int32_t left = 0;  // main display left, twips
  // Selected or not, for each size: True is -1, False 0, or a number read from the file.
  std::array<double, kSizeLineCount> sizes = DefaultSizes();
  int16_t keep_log = 0;  // read as a number rounded to 16 bits
  int16_t on_top = 0;
  double short_days = 7;
  double long_days = 30;
};

// The line of each setting, counted from 0.
enum SettingLine : int {
  kTopLine,
  kLeftLine,
  kFirstSizeLine,
  kKeepLogLine = kFirstSizeLine + kSizeLineCount,
  kOnTopLine,
  kShortDaysLine,
  kLongDaysLine,
  kSettingLineCount
};

// How a line is written and read; the type also bounds what it holds.
enum class SettingType {
  kPosition,  // a number rounded to 32 bits
  kTruth,     // True or False; a number is read as well
  kCheck,     // a number rounded to 16 bits
  kPeriod,    // any finite number, as written
};

// Where a line's value lives in SettingsValues.
using SettingField = std::variant<int32_t*, int16_t*, double*>;

struct SettingLineRule {
  const char* name;
  SettingType type;
  // The line is only taken together with the one after it (the position).
  bool pairs_with_next;
  SettingField (*field)(SettingsValues& values);
};

namespace settings_fields {
template <int kSize>
SettingField Size(SettingsValues& values) {
  return &values.sizes[kSize];
}

template <int... kSizes>
constexpr std::array<SettingLineRule, kSettingLineCount> Lines(
    std::integer_sequence<int, kSizes...>) {
  return {{
      {"top", SettingType::kPosition, true,
       [](SettingsValues& v) -> SettingField { return &v.top; }},
      {"left", SettingType::kPosition, false,
       [](SettingsValues& v) -> SettingField { return &v.left; }},
      {"size", SettingType::kTruth, false, Size<kSizes>}...,
      {"keep log", SettingType::kCheck, false,
       [](SettingsValues& v) -> SettingField { return &v.keep_log; }},
      {"on top", SettingType::kCheck, false,
       [](SettingsValues& v) -> SettingField { return &v.on_top; }},
      {"short period", SettingType::kPeriod, false,
       [](SettingsValues& v) -> SettingField { return &v.short_days; }},
      {"long period", SettingType::kPeriod, false,
       [](SettingsValues& v) -> SettingField { return &v.long_days; }},
  }};
}
}  // namespace settings_fields

// Every line of the file, in order.
inline constexpr std::array<SettingLineRule, kSettingLineCount> kSettingLines =
    settings_fields::Lines(std::make_integer_sequence<int, kSizeLineCount>());

// How far a reading of the settings file got: the values before the first
// error, and how many lines were read (0 when the position, which is read
// as a pair, could not be read; kSettingLineCount when all were).
struct SettingsReading {
  SettingsValues values;
  int count = 0;

  // Whether the file gave `line`.
  bool Has(int line) const { return line < count; }
};

// Reads the settings file at `path`; a missing or unreadable file reads as
// nothing (count 0).
SettingsReading ReadSettingsFile(const std::string& path);

// Replaces the file with all the lines; false, leaving the old file, on failure.
bool WriteSettingsFile(const std::string& path, const SettingsValues& values);

// The settings file as text: every line, each ending in CR LF. Numbers
// have a full stop as the decimal point whatever the locale. OverflowError
// when a value cannot be written (not finite).
std::string SettingsText(const SettingsValues& values);

// Reads settings text as ReadSettingsFile does. Never throws.
SettingsReading ParseSettings(std::string_view text);

}  // namespace kestrova
