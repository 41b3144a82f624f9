// Sums a session log's records into the report periods.
#include <limits>
#include <optional>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/file_text.h"
#include "files/session_log.h"
#include "stats/stats.h"

namespace kestrova {
namespace {

// Adds one session to a group. The seconds go in before the count, so when
// the count would pass 32767 the group keeps the seconds and the scan stops.
bool AddSession(double& total, int16_t& count, int32_t seconds) {
  total += seconds;
  if (count == std::numeric_limits<int16_t>::max()) return false;
  ++count;
  return true;
}

}  // namespace

void ScanLogText(std::string_view text, int16_t short_days, int16_t long_days,
                 const std::function<DateTime()>& now, PeriodTotals& totals) {
  // The present time is read again for each use: a scan that runs across a
  // second boundary sees the clock move, as every other reader of it does.
  // Each line is read by itself, so a damaged line costs only itself.
  try {
    ForEachLine(text, [&](std::string_view line, size_t) {
      const std::optional<SessionRecord> session = ReadSessionRecord(line);
      if (!session) return true;
      const auto age = [&] { return now() - session->start; };
      if (!AddSession(totals.all_total, totals.all_count, session->seconds)) return false;
      if (age() < long_days &&
          !AddSession(totals.long_total, totals.long_count, session->seconds)) {
        return false;
      }
      if (age() < short_days &&
          !AddSession(totals.short_total, totals.short_count, session->seconds)) {
        return false;
      }
      // 32767.5 days or more does not fit: RoundToInt16 throws and the scan ends.
      if (age() > totals.oldest_age) totals.oldest_age = RoundToInt16(age());
      return true;
    });
  } catch (const OverflowError&) {
    // An age that does not fit ends the scan; the records before it stand.
  }
}

}  // namespace kestrova
