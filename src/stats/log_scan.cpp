// Sums a session log's records into the report periods.
#include "stats/log_scan.h"

#include <cstring>
#include <optional>

#include "core/values.h"
#include "files/file_text.h"
#include "files/session_log.h"

namespace kestrova {
namespace {

// Where the first line of `text` ends: its first CR or LF, or npos.
size_t LineEnd(std::string_view text) {
  const void* found_lf = std::memchr(text.data(), '\n', text.size());
  const size_t lf = found_lf == nullptr
                        ? text.size()
                        : static_cast<size_t>(static_cast<const char*>(found_lf) - text.data());
  const void* found_cr = std::memchr(text.data(), '\r', lf);
  if (found_cr != nullptr)
    return static_cast<size_t>(static_cast<const char*>(found_cr) - text.data());
  return lf < text.size() ? lf : std::string_view::npos;
}

}  // namespace

LogScan::LogScan(int16_t short_days, int16_t long_days, const std::function<DateTime()>& now,
                 PeriodTotals& totals)
    : short_days_(short_days), long_days_(long_days), now_(now), totals_(totals) {}

bool LogScan::Add(std::string_view part) {
  while (!stopped_ && !part.empty()) {
    const size_t end = LineEnd(part);
    const std::string_view piece = part.substr(0, end);
    if (unfinished_.empty() && end != std::string_view::npos) {
      Line(piece);  // the common case: the whole line lies in this part
    } else {
      unfinished_.append(piece.substr(0, kLongestLine - unfinished_.size()));
      if (end == std::string_view::npos) break;
      Line(unfinished_);
      unfinished_.clear();
    }
    // A CR LF pair is one line end (an LF the next part begins with ends an
    // empty line, which comes to the same).
    const bool carriage_return = part[end] == '\r';
    part.remove_prefix(end + 1);
    if (carriage_return && !part.empty() && part.front() == '\n') part.remove_prefix(1);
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
