// The two report periods and their lazy fill from the statistics window.
#include "stats/report_days.h"

#include <utility>

#include "core/values.h"

namespace kestrova {

std::array<int16_t, 2> ReportDays{};

namespace {

std::function<std::string(int index)>& Source() {
  static std::function<std::string(int index)> source;
  return source;
}

// Takes period `index` from its box. Reading the box may create the
// statistics window, whose creation fills and rewrites both periods and may
// reconnect the source; the call therefore runs on a copy, and the value
// read afterwards is the one that stands.
void FillFromBox(int index) {
  const std::function<std::string(int index)> source = Source();
  if (!source) return;
  const std::string text = source(index);
  try {
    ReportDays[index] = RoundToInt16(NumericValue(text));
  } catch (const OverflowError&) {
    // A period that does not fit 16 bits is not taken; the period stays as
    // it is and the box is read again next time.
  }
}

}  // namespace

void SetReportDaysSource(std::function<std::string(int index)> source) {
  Source() = std::move(source);
}

void subReportDays(int16_t& short_days, int16_t& long_days, int16_t mode) {
  if (ReportDays[0] == 0) FillFromBox(0);
  if (ReportDays[1] == 0) FillFromBox(1);
  if (mode == 1) {
    short_days = ReportDays[0];
    long_days = ReportDays[1];
  } else if (mode == 2) {
    ReportDays[0] = short_days;
    ReportDays[1] = long_days;
  }
}

}  // namespace kestrova
