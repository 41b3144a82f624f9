// When the system started: the boot instant, in local wall time.

#include "clock/start_time.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "clock/uptime.h"
#include "core/date_time.h"
#include "i18n/translate.h"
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

void ShowStartTime(DateTime start) {
  if (const auto& sink = StartTimeSink()) {
    Platform& platform = CurrentPlatform();
    const CivilTime civil = ToCivilTime(start);
    sink(Tr(kStartedCaption) + platform.FormatShortDate(civil) + "  " +
         platform.FormatLongTime(civil));
  }
}

DateTime WindowsStarted() {
  int16_t days, hours, minutes, seconds;
  subUpTimeParts(days, hours, minutes, seconds);
  const int64_t uptime_seconds =
      ((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * 60 + seconds;
  // The boot instant on the system clock, then the local time at that
  // instant under the rules in force then: a daylight-saving change since
  // the boot does not move it, where the present local time less the uptime
  // would move by the hour.
  Platform& platform = CurrentPlatform();
  const int64_t boot = FloorDivide(platform.UnixMilliseconds(), 1000) - uptime_seconds;
  const DateTime start = ToDateTime(platform.LocalTimeAt(boot));
  ShowStartTime(start);
  return start;
}

}  // namespace kestrova
