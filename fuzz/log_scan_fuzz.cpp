// The log scan over any bytes: it must end quietly on whatever it finds, its
// sums must stay consistent with one another, the log read in parts of any
// size must give the figures of the whole, and a record's line must read the
// same through the written layout's short way as through the field reader.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/session_log.h"
#include "stats/log_scan.h"

namespace {

const kestrova::DateTime kNow = kestrova::ToDateTime(kestrova::CivilTime{2026, 3, 10, 12, 0, 0});

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool Same(const std::optional<kestrova::SessionRecord>& a,
          const std::optional<kestrova::SessionRecord>& b) {
  if (!a || !b) return !a && !b;
  return a->start == b->start && a->last_seen == b->last_seen && a->seconds == b->seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the size of the parts.
  const size_t part_bytes = data[0] % 64 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::function<kestrova::DateTime()> now = [] { return kNow; };
  kestrova::PeriodTotals totals;
  kestrova::ScanLogText(text, 7, 30, now, totals);

  // With the clock standing still, a session younger than 7 days is also
  // younger than 30; every group is part of all sessions.
  Check(totals.short_count >= 0 && totals.short_count <= totals.long_count);
  Check(totals.long_count <= totals.all_count);
  Check(totals.oldest_age >= 0);
  // Each record is at least "#d#,#d#,x": no more records than that allows.
  Check(static_cast<size_t>(totals.all_count) <= text.size() / 9);
  if (totals.all_count == 0) Check(totals.all_total == 0);
  // No record counts a negative uptime.
  Check(totals.short_total >= 0 && totals.long_total >= 0 && totals.all_total >= 0);

  kestrova::PeriodTotals in_parts;
  kestrova::LogScan scan(7, 30, now, in_parts);
  bool going = true;
  for (size_t at = 0; going && at < text.size(); at += part_bytes) {
    going = scan.Add(text.substr(at, part_bytes));
  }
  if (going) scan.Finish();
  Check(in_parts == totals);

  // A blank before the line keeps the short way out; the field reader skips it.
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  for (const auto mode : {kestrova::LastSeen::kRead, kestrova::LastSeen::kChecked}) {
    Check(Same(kestrova::ReadSessionRecord(line, mode),
               kestrova::ReadSessionRecord(" " + std::string(line), mode)));
  }
  return 0;
}
