#include "clock/awake_clock.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace kestrova {
namespace {

struct BootEnding {
  BootEnd end = BootEnd::kRunning;
  std::string reason;
};

BootEnding& Ending() {
  static BootEnding ending;
  return ending;
}

}  // namespace

AwakeReading AwakeClock::Read() {
  Platform& platform = CurrentPlatform();
  // The clock that stands still first: read the other way round, a sleep
  // that ends between the two readings could be missed.
  const int64_t awake_ms = platform.AwakeMilliseconds();
  const int64_t tick_ms = platform.TickMilliseconds();
  // The two clocks tick at their own granularity: never less than nothing,
  // and never less than was seen before.
  const int64_t asleep_ms = std::max({int64_t{0}, tick_ms - awake_ms, last_asleep_ms_});
  const int32_t jumps = asleep_ms - last_asleep_ms_ >= kSleepJumpMs ? 1 : 0;
  const int32_t found = resumes_ > 0 ? resumes_ : jumps;
  if (!read_) {
    read_ = true;
    first_asleep_ms_ = asleep_ms;
    counted_before_first_ = found;
  }
  sleeps_ += found;
  resumes_ = 0;
  last_asleep_ms_ = asleep_ms;
  return AwakeReading{std::max(int64_t{0}, tick_ms - asleep_ms), asleep_ms, sleeps_};
}

void AwakeClock::TakeEarlierCount(int32_t sleeps, int64_t asleep_seconds) {
  if (took_earlier_ || sleeps < 0) return;
  took_earlier_ = true;
  if (!read_) Read();
  // Slept again between the earlier process's last word and this one's
  // first reading: one more. Its whole seconds may lie up to one short.
  const int32_t since = first_asleep_ms_ - asleep_seconds * 1000 >= kSleepJumpMs + 1000 ? 1 : 0;
  sleeps_ = sleeps_ - counted_before_first_ + sleeps + since;
}

AwakeClock& BootAwakeClock() {
  static AwakeClock clock;
  return clock;
}

void NoteBootEnding(BootEnd end, std::string reason) {
  Ending() = BootEnding{end, std::move(reason)};
}

BootEnd NotedBootEnd() { return Ending().end; }

BootFacts LiveBootFacts() {
  Platform& platform = CurrentPlatform();
  const AwakeReading reading = BootAwakeClock().Read();
  BootFacts facts;
  facts.identity = platform.BootIdentity();
  facts.awake_seconds = reading.awake_ms / 1000;
  facts.asleep_seconds = reading.asleep_ms / 1000;
  facts.sleeps = reading.sleeps;
  facts.ended = Ending().end;
  facts.end_reason = Ending().reason;
  facts.kernel = platform.KernelRelease();
  return facts;
}

void ForgetLiveBootForTesting() {
  BootAwakeClock().Reset();
  Ending() = BootEnding{};
}

}  // namespace kestrova
