#include "ui/second_timer.h"

#include <algorithm>
#include <cstdint>

#include "core/values.h"

namespace kestrova {

int MillisecondsToNextTick(int64_t tick_ms) {
  // The display shows the 32-bit signed counter's seconds rounded half to
  // even (adding whole counter cycles, which never carry a half), so the
  // shown second s turns into s + 1 at s * 1000 + 500 ms when s is odd (the
  // half rounds up to the even s + 1) and one millisecond later when s is
  // even (the half still rounds down to s).
  const auto counter = static_cast<int32_t>(static_cast<uint32_t>(tick_ms));
  const auto s = static_cast<int64_t>(RoundHalfEven(counter / 1000.0));
  int64_t next_change = s * 1000 + 500 + (s % 2 == 0 ? 1 : 0);
  // At 2^31 ms the signed counter turns negative and the shown second
  // changes there (it steps back once).
  next_change = std::min<int64_t>(next_change, int64_t{1} << 31);
  return static_cast<int>(next_change - counter) + kTickMarginMs;
}

}  // namespace kestrova
