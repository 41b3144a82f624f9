// The uptime clock: duration text, the uptime trackers and the start time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// --- Duration text ---------------------------------------------------------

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

// --- Uptime ----------------------------------------------------------------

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

// --- Start time ------------------------------------------------------------

// When the system started: the present time less the uptime. Also hands
// "Windows started: <short date>  <long time>" to the start-time sink.
DateTime WindowsStarted();

// Where WindowsStarted sends its line (the main display's tooltip). The
// window code connects it; until then the line goes nowhere.
void SetStartTimeSink(std::function<void(const std::string&)> sink);

// Start field of the session log's last record; the present time when the
// log is empty; 0 (1899-12-30) when it is missing or cannot be read.
DateTime LastLoggedStart();

}  // namespace kestrova
