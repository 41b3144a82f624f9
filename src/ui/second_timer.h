// When the main display's timer should tick next, so that the display takes
// each new second of the uptime shortly after it begins and never skips or
// repeats one. A free-running 1000 ms timer drifts against the counter and
// sooner or later does both.
#pragma once

#include <cstdint>

namespace kestrova {

// How long after the uptime's second changes the tick aims to come: late
// enough that the new second is surely there, early enough to look exact.
inline constexpr int kTickMarginMs = 15;

// Milliseconds from the tick count `tick_ms` (read just before the display
// was updated) until kTickMarginMs after the displayed uptime next changes.
// Between kTickMarginMs + 1 and 1001 + kTickMarginMs.
int MillisecondsToNextTick(int64_t tick_ms);

}  // namespace kestrova
