// Durations as days, hours, minutes and seconds, and their text DD:HH:MM:SS.

#include <cstdint>
#include <string>
#include <string_view>

#include "clock/Time_Functions.h"
#include "core/values.h"

namespace kestrova {
namespace {

// Each part is rounded on its own with its own nudge below the half, so a
// quotient a hair under a whole number counts as that number. The three
// nudges differ on purpose; the log's records depend on them.
constexpr double kDayNudge = 0.49999999;
constexpr double kHourNudge = 0.4999999;
constexpr double kMinuteNudge = 0.499999;
constexpr double kSecondNudge = 0.499999;

// Writes `value` (0..99999) with at least two digits; returns the end.
char* PutPart(char* out, int value) {
  char digits[5];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  if (count < 2) digits[count++] = '0';
  while (count > 0) *out++ = digits[--count];
  return out;
}

// One field of a duration text as a whole number; a field that is not
// numeric as a whole is a ConversionError.
int32_t FieldValue(std::string_view field) {
  // Plain digits, as every record holds, are read directly: the log scan
  // reads four fields per record.
  if (!field.empty() && field.size() <= 9) {
    int32_t value = 0;
    for (const char c : field) {
      if (c < '0' || c > '9') return RoundToInt32(ParseNumber(field));
      value = value * 10 + (c - '0');
    }
    return value;
  }
  return RoundToInt32(ParseNumber(field));
}

// 32-bit arithmetic that raises OverflowError instead of wrapping.
int32_t Checked(int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) throw OverflowError("duration does not fit 32 bits");
  return static_cast<int32_t>(value);
}

int32_t Combine(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
  int32_t total = Checked(int64_t{days} * 86400);
  total = Checked(int64_t{total} + Checked(int64_t{hours} * 3600));
  total = Checked(int64_t{total} + Checked(int64_t{minutes} * 60));
  return Checked(int64_t{total} + seconds);
}

// A days field of three or more digits: the text that DurationText writes
// from 100 days on. Such a text is split at its colons.
bool HasLongDays(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon <= 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

int32_t LongDurationSeconds(std::string_view text) {
  std::string_view fields[4];
  size_t count = 0;
  for (;;) {
    const size_t colon = text.find(':');
    if (count == 4) throw ConversionError("duration has more than four fields");
    fields[count++] = text.substr(0, colon);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  if (count != 4) throw ConversionError("duration has fewer than four fields");
  return Combine(FieldValue(fields[0]), FieldValue(fields[1]), FieldValue(fields[2]),
                 FieldValue(fields[3]));
}

// Two characters from `start` (0-based), fewer at the end of the text.
std::string_view Slice(std::string_view text, size_t start) {
  return start < text.size() ? text.substr(start, 2) : std::string_view();
}

}  // namespace

DurationParts SplitSeconds(double seconds) {
  DurationParts parts;
  if (!(seconds > 0)) return parts;
  // Each rounding holds its whole number in 32 bits, which is what limits
  // the input to below 2^31 seconds.
  parts.days = static_cast<int16_t>(RoundToInt32(seconds / 86400 - kDayNudge));
  parts.hours = static_cast<int16_t>(RoundToInt32(seconds / 3600 - kHourNudge) % 24);
  parts.minutes = static_cast<int16_t>(RoundToInt32(seconds / 60 - kMinuteNudge) % 60);
  parts.seconds = static_cast<int16_t>(RoundToInt32(seconds - kSecondNudge) % 60);
  return parts;
}

std::string DurationText(double seconds) {
  const DurationParts parts = SplitSeconds(seconds);
  char text[16];  // at most 5 + 3 * 3 characters
  char* out = PutPart(text, parts.days);
  *out++ = ':';
  out = PutPart(out, parts.hours);
  *out++ = ':';
  out = PutPart(out, parts.minutes);
  *out++ = ':';
  out = PutPart(out, parts.seconds);
  return std::string(text, out);
}

int32_t DurationSeconds(std::string_view text) {
  if (HasLongDays(text)) return LongDurationSeconds(text);
  // Up to 99 days the fields sit at fixed places; what lies between them is
  // not looked at.
  return Combine(FieldValue(Slice(text, 0)), FieldValue(Slice(text, 3)), FieldValue(Slice(text, 6)),
                 FieldValue(Slice(text, 9)));
}

}  // namespace kestrova
