// Durations as DD:HH:MM:SS text, and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrova {

struct DurationParts {
  int16_t days = 0;
  int16_t hours = 0;
  int16_t minutes = 0;
  int16_t seconds = 0;

  friend bool operator==(const DurationParts&, const DurationParts&) = default;
};

// Days, hours, minutes and seconds of a count of seconds (whole or
// fractional). OverflowError when `seconds` is 2^31 or more.
DurationParts SplitSeconds(double seconds);

// DD:HH:MM:SS, each part at least two digits. OverflowError as SplitSeconds.
std::string DurationText(double seconds);

// Seconds of a duration text. ConversionError when a part is not numeric,
// OverflowError when the sum does not fit 32 bits.
int32_t DurationSeconds(std::string_view text);

}  // namespace kestrova
