// Report periods and the log scan.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrova {

// The short (0) and long (1) report periods in days; 0 means not yet taken
// from the statistics window's boxes.
extern std::array<int16_t, 2> ReportDays;

// Where a period not yet taken is read from: the text of period box 0 or 1.
// The statistics window connects it (creating itself if it must).
void SetReportDaysSource(std::function<std::string(int index)> source);

// Mode 1 hands the periods back, mode 2 stores them; any mode first fills a
// period that is 0 from its box.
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
};

// Adds the log's records into `totals`. Stops quietly at the first damaged record.
void subScanLog(PeriodTotals& totals);

// Average uptime of all logged sessions as duration text, or "--".
std::string AverageUpTimeText();

}  // namespace kestrova
