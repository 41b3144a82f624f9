// Sums a session log's records into the report periods.
#include "stats/log_scan.h"

#include <optional>

#include "core/values.h"
#include "files/file_text.h"
#include "files/session_log.h"

namespace kestrova {

LogScan::LogScan(int16_t short_days, int16_t long_days, const std::function<DateTime()>& now,
                 PeriodTotals& totals)
    : short_days_(short_days), long_days_(long_days), now_(now), totals_(totals) {}

bool LogScan::Add(std::string_view part) {
  while (!stopped_ && !part.empty()) {
    const size_t part_size = part.size();
    const std::string_view piece = TakeLine(part, LineEnds::kDropped);
    const bool ended = piece.size() < part_size;
    if (unfinished_.empty() && ended) {
      Line(piece);  // the common case: the whole line lies in this part
      continue;
    }
    // A CR that ends a part and an LF that begins the next end a line and
    // an empty one, which comes to the same.
    unfinished_.append(piece.substr(0, kLongestLine - unfinished_.size()));
    if (!ended) break;
    Line(unfinished_);
    unfinished_.clear();
  }
  return !stopped_;
}

void LogScan::Finish() {
  if (!stopped_ && !unfinished_.empty()) Line(unfinished_);
  unfinished_.clear();
}

void LogScan::Line(std::string_view line) {
  // Beyond its first bytes a line holds no more of a record, and keeping no
  // more bounds the memory a log without line ends takes.
  line = line.substr(0, kLongestLine);
  if (first_line_) {
    first_line_ = false;
    line.remove_prefix(ByteOrderMarkLength(line));
  }
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  // Each line is read by itself, so a damaged line costs only itself.
  const std::optional<SessionRecord> session = ReadSessionRecord(line, LastSeen::kChecked);
  if (!session) return;
  try {
    Record(session->start, session->seconds);
  } catch (const OverflowError&) {
    // An age that does not fit ends the scan; the records before it stand.
    stopped_ = true;
  }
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
