// Sums a session log's records into the report periods.
#include "stats/log_scan.h"

#include <optional>

#include "core/values.h"
#include "files/session_log.h"

namespace kestrova {

LogScan::LogScan(int16_t short_days, int16_t long_days, const std::function<DateTime()>& now,
                 PeriodTotals& totals)
    : short_days_(short_days),
      long_days_(long_days),
      now_(now),
      totals_(totals),
      lines_([this](std::string_view line) { return Line(line); }) {}

bool LogScan::Line(std::string_view line) {
  // Each line is read by itself, so a damaged line costs only itself.
  const std::optional<SessionRecord> session = ReadSessionRecord(line, LastSeen::kChecked);
  if (!session) return true;
  try {
    Record(session->start, session->seconds);
  } catch (const OverflowError&) {
    // An age that does not fit ends the scan; the records before it stand.
    return false;
  }
  return true;
}

void LogScan::Record(DateTime start, int32_t seconds) {
  // The present time is read again for each use: a scan that runs across a
  // second boundary sees the clock move, as every other reader of it does.
  const auto age = [&] { return now_() - start; };
  totals_.all_total += seconds;
  ++totals_.all_count;
  if (age() < long_days_) {
    totals_.long_total += seconds;
    ++totals_.long_count;
  }
  if (age() < short_days_) {
    totals_.short_total += seconds;
    ++totals_.short_count;
  }
  // 32767.5 days or more does not fit: RoundToInt16 throws and the scan ends.
  if (age() > totals_.oldest_age) totals_.oldest_age = RoundToInt16(age());
}

void ScanLogText(std::string_view text, int16_t short_days, int16_t long_days,
                 const std::function<DateTime()>& now, PeriodTotals& totals) {
  LogScan scan(short_days, long_days, now, totals);
  if (scan.Add(text)) scan.Finish();
}

}  // namespace kestrova
