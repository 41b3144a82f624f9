// Local dates and times as the program stores and compares them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kestrova {

// A local date and time: days since 1899-12-30 00:00:00, the fraction being
// the time of day. Earlier dates are negative, counted on the same line, so
// the difference of two is always the number of days between them.
using DateTime = double;

// Exact for whole seconds.
DateTime ToDateTime(const CivilTime& time);

// The calendar date and time of day, to the nearest second.
CivilTime ToCivilTime(DateTime date_time);

// Integer division rounding toward negative infinity: whole seconds of an
// instant before 1970 count back, as the clock shows them.
constexpr int64_t FloorDivide(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The present local time, whole seconds, from the current platform.
DateTime Now();

}  // namespace kestrova
