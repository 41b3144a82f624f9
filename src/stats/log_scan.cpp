// Sums a session log's records into the report periods.
#include "stats/log_scan.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/values.h"
#include "files/session_log.h"

namespace kestrova {

LogScan::LogScan(int16_t short_days, int16_t long_days, const std::function<DateTime()>& now,
                 PeriodTotals& totals, const AwakeByStart* awake)
    : short_days_(short_days),
      long_days_(long_days),
      now_(now),
      totals_(totals),
      awake_(awake),
      lines_([this](std::string_view line) { return Line(line); }) {}

namespace {

// The oldest age is kept in 16 bits: from this age on it rounds past them.
// Such a start lies before about 1937, earlier than any boot the log's
// writer records.
constexpr double kAgeThatDoesNotFit = 32767.5;

void AddSplit(const std::optional<AwakeSplit>& split, AwakeSums& sums) {
  if (!split) return;
  ++sums.sessions;
  sums.awake += static_cast<double>(split->awake);
  sums.asleep += static_cast<double>(split->asleep);
}

}  // namespace

bool LogScan::Line(std::string_view line) {
  // Each line is read by itself, so a damaged line costs only itself.
  const std::optional<SessionRecord> session = ReadSessionRecord(line, LastSeen::kChecked);
  if (session) Record(session->start, session->seconds);
  return true;
}

void LogScan::Record(DateTime start, int32_t seconds) {
  // The present time is read again for each use: a scan that runs across a
  // second boundary sees the clock move, as every other reader of it does.
  const auto age = [&] { return now_() - start; };
  // A start too old for the oldest age costs only its own record, as a
  // damaged line does; the first reading decides, and is the one the long
  // period is tested with.
  const double first_age = age();
  if (first_age >= kAgeThatDoesNotFit) return;
  const std::optional<AwakeSplit> split =
      awake_ != nullptr ? awake_->Find(start, seconds) : std::nullopt;
  totals_.all_total += seconds;
  ++totals_.all_count;
  AddSplit(split, totals_.all_awake);
  if (first_age < long_days_) {
    totals_.long_total += seconds;
    ++totals_.long_count;
    AddSplit(split, totals_.long_awake);
  }
  if (age() < short_days_) {
    totals_.short_total += seconds;
    ++totals_.short_count;
    AddSplit(split, totals_.short_awake);
  }
  if (age() > totals_.oldest_age) {
    // A record let in a moment ago at the very edge keeps the largest age
    // that fits rather than throwing its sums away.
    totals_.oldest_age = RoundToInt16(std::min<double>(age(), std::numeric_limits<int16_t>::max()));
  }
}

void ScanLogText(std::string_view text, int16_t short_days, int16_t long_days,
                 const std::function<DateTime()>& now, PeriodTotals& totals,
                 const AwakeByStart* awake) {
  LogScan scan(short_days, long_days, now, totals, awake);
  if (scan.Add(text)) scan.Finish();
}

}  // namespace kestrova
