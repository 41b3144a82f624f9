// When the system started: the present time less the uptime.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "platform/platform.h"

namespace kestrova {
namespace {

std::function<void(const std::string&)>& StartTimeSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

}  // namespace

void SetStartTimeSink(std::function<void(const std::string&)> sink) {
  StartTimeSink() = std::move(sink);
}

DateTime WindowsStarted() {
  int16_t days, hours, minutes, seconds;
  subUpTimeParts(days, hours, minutes, seconds);
  const double span = days + (hours * 3600 + minutes * 60 + seconds) / 86400.0;
  const DateTime start = Now() - span;

  if (const auto& sink = StartTimeSink()) {
    Platform& platform = CurrentPlatform();
    const CivilTime civil = ToCivilTime(start);
    sink("Windows started: " + platform.FormatShortDate(civil) + "  " +
         platform.FormatLongTime(civil));
  }
  return start;
}

}  // namespace kestrova
