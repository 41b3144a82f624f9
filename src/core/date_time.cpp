#include "core/date_time.h"

#include <cmath>
#include <cstdint>

namespace kestrova {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kEpochDays = DaysFromCivil(1899, 12, 30);

}  // namespace

DateTime ToDateTime(const CivilTime& time) {
  const int64_t days = DaysFromCivil(time.year, time.month, time.day) - kEpochDays;
  const int64_t seconds = time.hour * 3600 + time.minute * 60 + time.second;
  return static_cast<double>(days) + static_cast<double>(seconds) / kSecondsPerDay;
}

CivilTime ToCivilTime(DateTime date_time) {
  const auto total = static_cast<int64_t>(std::llround(date_time * kSecondsPerDay));
  int64_t days = total / kSecondsPerDay;
  int64_t seconds = total % kSecondsPerDay;
  if (seconds < 0) {
    seconds += kSecondsPerDay;
    --days;
  }
  CivilTime civil;
  CivilFromDays(days + kEpochDays, civil.year, civil.month, civil.day);
  civil.hour = static_cast<int>(seconds / 3600);
  civil.minute = static_cast<int>(seconds / 60 % 60);
  civil.second = static_cast<int>(seconds % 60);
  return civil;
}

DateTime Now() {
  // The log scan asks several times per record; the reading changes once a
  // second, so its conversion is kept until it does.
  thread_local CivilTime last_reading{};
  thread_local DateTime last_value = ToDateTime(last_reading);
  const CivilTime reading = CurrentPlatform().LocalNow();
  if (!(reading == last_reading)) {
    last_value = ToDateTime(reading);
    last_reading = reading;
  }
  return last_value;
}

}  // namespace kestrova
