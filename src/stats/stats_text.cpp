#include "stats/stats_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "clock/duration_text.h"
#include "core/values.h"

namespace kestrova {

std::string StatsDurationText(double seconds) {
  try {
    return DurationText(seconds);
  } catch (const OverflowError&) {
    // Only a total gets here (an average never exceeds the longest session,
    // which fits), and totals are whole seconds: days, hours, minutes and
    // seconds are plain quotients and remainders.
  }
  if (!std::isfinite(seconds) || seconds >= 9e18) return "--";
  const int64_t whole = static_cast<int64_t>(std::floor(seconds));
  char text[48];
  std::snprintf(text, sizeof text, "%02" PRId64 ":%02d:%02d:%02d", whole / 86400,
                static_cast<int>(whole / 3600 % 24), static_cast<int>(whole / 60 % 60),
                static_cast<int>(whole % 60));
  return text;
}

}  // namespace kestrova
