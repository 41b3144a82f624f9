// The uptime from the millisecond tick counter, read as the 32-bit signed
// counter it has always been, across its wrap-arounds.

#include <cstdint>
#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "platform/platform.h"

namespace kestrova {
namespace {

// One cycle of the 32-bit millisecond counter, in seconds (2^32 / 1000).
constexpr double kCycleSeconds = 4294967.296;
constexpr int64_t kCycleMs = int64_t{1} << 32;
constexpr int64_t kHalfCycleMs = int64_t{1} << 31;

// The wraps a tracker would have counted had it read the counter at every
// moment since the system started: one each time the signed counter passes
// 2^31 ms and turns negative.
int64_t WrapsSinceStart(int64_t tick_ms) {
  return tick_ms < 0 ? 0 : (tick_ms + kHalfCycleMs) / kCycleMs;
}

}  // namespace

UpTimeTracker DisplayTracker;
UpTimeTracker StartTracker;

int32_t ReadUpTime(UpTimeTracker& tracker) {
  const int64_t tick_ms = CurrentPlatform().TickMilliseconds();
  const auto counter = static_cast<int32_t>(static_cast<uint32_t>(tick_ms));
  const int32_t s = RoundToInt32(counter / 1000.0);
  if (s < tracker.LastSeconds) tracker.WrapCount = RoundToInt16(tracker.WrapCount + 1.0);
  // A wrap is seen only as a fall between two readings; one that happened
  // before the first reading or inside a long gap leaves no fall. The 64-bit
  // count tells how many there were.
  const int64_t wraps = WrapsSinceStart(tick_ms);
  if (wraps > tracker.WrapCount) tracker.WrapCount = RoundToInt16(static_cast<double>(wraps));
  tracker.LastSeconds = s;
  // s is rounded before the cycle's .296 is added: at the signed wrap the
  // uptime steps back one second, as it always has.
  return RoundToInt32(s + tracker.WrapCount * kCycleSeconds);
}

std::string UpTimeText() { return DurationText(ReadUpTime(DisplayTracker)); }

void subUpTimeParts(int16_t& days, int16_t& hours, int16_t& minutes, int16_t& seconds) {
  const DurationParts parts = SplitSeconds(ReadUpTime(StartTracker));
  days = parts.days;
  hours = parts.hours;
  minutes = parts.minutes;
  seconds = parts.seconds;
}

}  // namespace kestrova
