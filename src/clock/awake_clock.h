// How long the running boot has been awake and asleep, and how often it
// slept, from two clocks of the system: one that counts a suspend or a
// hibernation (the tick count) and one that stands still through it.
#pragma once

#include <cstdint>
#include <string>

#include "core/boot_facts.h"

namespace kestrova {

// A rise of the asleep time of this much between two readings is a sleep:
// far above the two clocks' disagreement in their own granularity, far
// below the shortest sleep a machine takes.
inline constexpr int64_t kSleepJumpMs = 1000;

struct AwakeReading {
  int64_t awake_ms = 0;   // since the boot, asleep time left out
  int64_t asleep_ms = 0;  // since the boot
  int32_t sleeps = 0;     // sleeps and hibernations counted so far

  friend bool operator==(const AwakeReading&, const AwakeReading&) = default;
};

// Counts the boot's sleeps from readings of the two clocks. A reading finds
// a sleep where the asleep time rose by kSleepJumpMs or more since the one
// before; the first reading compares with the boot's start, where nothing
// had been slept, so a boot that slept before the program started counts
// (at least) one. A resume the system announces (NoteResume) counts once
// each, in place of the rise it explains.
class AwakeClock {
 public:
  // Reads both clocks of the current platform.
  AwakeReading Read();

  // The system said it resumed from a sleep or hibernation.
  void NoteResume() { ++resumes_; }

  // An earlier process of this boot had counted `sleeps` by the time the
  // boot had slept `asleep_seconds`: its count replaces what this one
  // guessed for the time before its first reading. Once; later calls do
  // nothing.
  void TakeEarlierCount(int32_t sleeps, int64_t asleep_seconds);

  // Back to a clock that has read nothing, for tests.
  void Reset() { *this = AwakeClock(); }

 private:
  bool read_ = false;
  bool took_earlier_ = false;
  int64_t last_asleep_ms_ = 0;
  int64_t first_asleep_ms_ = 0;
  int32_t sleeps_ = 0;
  int32_t counted_before_first_ = 0;  // what the first reading found before it
  int32_t resumes_ = 0;               // announced since the last reading
};

// The program's one clock of its boot's sleeps.
AwakeClock& BootAwakeClock();

// How this process has heard its boot end: kRunning until the system says
// it is going down (then kClean, with the reason it gave, if any).
void NoteBootEnding(BootEnd end, std::string reason = {});
BootEnd NotedBootEnd();

// What the running program knows of its own boot now: the identity, awake
// and asleep time and sleeps (a reading of BootAwakeClock), how it ends so
// far (NotedBootEnd), the kernel. The boot type is left unknown.
BootFacts LiveBootFacts();

// Back to the state of a new process, for tests.
void ForgetLiveBootForTesting();

}  // namespace kestrova
