// The log scan over any bytes: it must end quietly on whatever it finds, and
// its sums must stay consistent with one another.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stats/stats.h"

namespace {

const kestrova::DateTime kNow = kestrova::ToDateTime(kestrova::CivilTime{2026, 3, 10, 12, 0, 0});

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kestrova::PeriodTotals totals;
  kestrova::ScanLogText(
      text, 7, 30, [] { return kNow; }, totals);

  // With the clock standing still, a session younger than 7 days is also
  // younger than 30; every group is part of all sessions.
  Check(totals.short_count >= 0 && totals.short_count <= totals.long_count);
  Check(totals.long_count <= totals.all_count);
  Check(totals.oldest_age >= 0);
  // Each record is at least "#d#,#d#,x": no more records than that allows.
  Check(static_cast<size_t>(totals.all_count) <= size / 9);
  if (totals.all_count == 0) Check(totals.all_total == 0);
  return 0;
}
