// The scan of the session log's text, given in parts, into the period
// totals; log_file_totals.h feeds it the log file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "stats/awake_by_start.h"
#include "stats/log_lines.h"

namespace kestrova {

// A period's awake and asleep time, summed over its sessions whose
// companion line tells them; `sessions` counts those.
struct AwakeSums {
  int64_t sessions = 0;
  double awake = 0;  // seconds
  double asleep = 0;

  friend bool operator==(const AwakeSums&, const AwakeSums&) = default;
};

// The seven results of one scan of the log, and what the companion file
// adds to them. The counts have room for every record a log can hold.
struct PeriodTotals {
  double short_total = 0;  // seconds
  double long_total = 0;
  double all_total = 0;
  int64_t short_count = 0;
  int64_t long_count = 0;
  int64_t all_count = 0;
  int16_t oldest_age = 0;  // days
  AwakeSums short_awake{};
  AwakeSums long_awake{};
  AwakeSums all_awake{};

  friend bool operator==(const PeriodTotals&, const PeriodTotals&) = default;
};

// Adds the records of a log, given in parts of any size, into `totals`: a
// session counts in a period when its age (now() less its start, in days) is
// below the period. `now` is asked anew for every comparison and for the
// rounding of the oldest age. A damaged line is skipped, and so is a record
// whose age is 32767.5 days or more (it would not fit the oldest age); lines
// are cut as LogLines cuts them, so the scan holds at most kLongestLine bytes
// of a log besides the part it is given. With `awake`, each record's awake
// and asleep time, found by its start, adds into the periods it counts in.
class LogScan {
 public:
  static constexpr size_t kLongestLine = LogLines::kLongestLine;

  // `totals`, and `awake` unless null, must outlive the scan.
  LogScan(int16_t short_days, int16_t long_days, const std::function<DateTime()>& now,
          PeriodTotals& totals, const AwakeByStart* awake = nullptr);

  // The next part of the log; a line it leaves unfinished is finished by the
  // next part or by Finish(). The scan reads every line: always true.
  bool Add(std::string_view part) { return lines_.Add(part); }

  // The log ends here: its last line counts even without a line end.
  void Finish() { lines_.Finish(); }

 private:
  // True: a line never stops the scan.
  bool Line(std::string_view line);
  void Record(DateTime start, int32_t seconds);

  int16_t short_days_;
  int16_t long_days_;
  std::function<DateTime()> now_;
  PeriodTotals& totals_;
  const AwakeByStart* awake_;
  LogLines lines_;
};

// The whole of a log's text through one LogScan.
void ScanLogText(std::string_view text, int16_t short_days, int16_t long_days,
                 const std::function<DateTime()>& now, PeriodTotals& totals,
                 const AwakeByStart* awake = nullptr);

}  // namespace kestrova
