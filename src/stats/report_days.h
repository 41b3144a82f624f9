// The short and long report periods, and where a period not yet taken is
// read from.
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
// The statistics window connects it (creating itself if it must); it may
// call subReportDays and SetReportDaysSource while it runs.
void SetReportDaysSource(std::function<std::string(int index)> source);

// Mode 1 hands the periods back, mode 2 stores them; any mode first fills a
// period that is 0 from its box. A box whose number does not fit 16 bits,
// or no source connected, leaves that period 0.
void subReportDays(int16_t& short_days, int16_t& long_days, int16_t mode);

}  // namespace kestrova
