// The full log the benchmarks of the scan and the per-day uptime read: the
// most records a log held before the scan counted past 16 bits.
#pragma once

#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"

namespace kestrova {

inline constexpr int kFullLogRecords = 32767;

// One boot a little under every day, going back about 80 years from now,
// with uptimes from minutes to a few over 100 days.
inline std::string FullLogText() {
  const DateTime now = Now();
  std::string log;
  for (int i = 0; i < kFullLogRecords; ++i) {
    const DateTime start = now - (kFullLogRecords - i) * 0.9 + (i % 97) / 86400.0;
    const double uptime = i % 1000 == 0 ? 8640000 + i : (i * 7919) % 80000 + 60;
    log += DateTimeLiteral(start) + "," + DateTimeLiteral(start + uptime / 86400) + ",\"" +
           DurationText(uptime) + "\"\r\n";
  }
  return log;
}

}  // namespace kestrova
