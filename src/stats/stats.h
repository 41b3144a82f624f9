// Report periods and the log scan.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// The short (0) and long (1) report periods in days; 0 means not yet taken
// from the statistics window's boxes.
extern std::array<int16_t, 2> ReportDays;

// Where a period not yet taken is read from: the text of period box 0 or 1.
// The statistics window connects it (creating itself if it must); it may
// call subReportDays and SetReportDaysSource while it runs.
void SetReportDaysSource(std::function<std::string(int index)> source);

// Mode 1 hands the periods back, mode 2 stores them; any mode first fills a
// period that is 0 from its box. A box whose number does not fit 16 bits,
// or no source connected, leaves that period 0.
void subReportDays(int16_t& short_days, int16_t& long_days, int16_t mode);

// The seven results of one scan of the log.
struct PeriodTotals {
  double short_total = 0;  // seconds
  double long_total = 0;
  double all_total = 0;
  int16_t short_count = 0;
  int16_t long_count = 0;
  int16_t all_count = 0;
  int16_t oldest_age = 0;  // days

  friend bool operator==(const PeriodTotals&, const PeriodTotals&) = default;
};

// Adds the records of a log's text into `totals`: a session counts in a
// period when its age (now() less its start, in days) is below the period.
// `now` is asked anew for every comparison and for the rounding of the
// oldest age. A damaged line is skipped. Stops quietly when a count would
// pass 32767, or when an age of 32767.5 days or more would become the oldest
// age; whatever was added before the failing step stands.
void ScanLogText(std::string_view text, int16_t short_days, int16_t long_days,
                 const std::function<DateTime()>& now, PeriodTotals& totals);

// Adds the log file's records into `totals` with the report periods and the
// present time, as ScanLogText; a missing log adds nothing.
void subScanLog(PeriodTotals& totals);

// Average uptime of all logged sessions as duration text, or "--".
std::string AverageUpTimeText();

}  // namespace kestrova
