// Preloaded into the program by the end-to-end tests: once the file that
// KESTROVA_SHIM_SLEEP_WHEN names exists, CLOCK_BOOTTIME reads
// KESTROVA_SHIM_SLEEP_SECONDS ahead of what the kernel says, while
// CLOCK_MONOTONIC does not move: to the program the machine slept that
// long, which a virtual machine cannot be made to do. Only the readings
// move; the timers the kernel runs do not.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

ClockGetTime RealClockGetTime() {
  static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
  return real;
}

// Once asleep, for good: a sleep is not taken back.
bool HasSlept() {
  static std::atomic<bool> slept{false};
  if (slept) return true;
  static const char* const when = std::getenv("KESTROVA_SHIM_SLEEP_WHEN");
  if (when != nullptr && access(when, F_OK) == 0) slept = true;
  return slept;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
  const int result = RealClockGetTime()(clock, time);
  if (result != 0 || clock != CLOCK_BOOTTIME || !HasSlept()) return result;
  static const char* const seconds = std::getenv("KESTROVA_SHIM_SLEEP_SECONDS");
  time->tv_sec += seconds != nullptr ? std::strtol(seconds, nullptr, 10) : 0;
  return result;
}
