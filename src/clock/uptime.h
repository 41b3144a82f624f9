// The uptime, from the system's tick counter.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

// Follows the 32-bit millisecond tick counter across its wrap-arounds.
struct UpTimeTracker {
  int16_t WrapCount = 0;    // downward jumps of the tick seconds seen so far
  int32_t LastSeconds = 0;  // tick seconds at the previous reading
};

// Two independent trackers: each notices wraps only through its own readings.
extern UpTimeTracker DisplayTracker;  // read by UpTimeText
extern UpTimeTracker StartTracker;    // read by subUpTimeParts

// Reads the tick counter through `tracker`; the uptime in whole seconds.
int32_t ReadUpTime(UpTimeTracker& tracker);

// The uptime as duration text, read through DisplayTracker.
std::string UpTimeText();

// The uptime's parts, read through StartTracker.
void subUpTimeParts(int16_t& days, int16_t& hours, int16_t& minutes, int16_t& seconds);

}  // namespace kestrova
