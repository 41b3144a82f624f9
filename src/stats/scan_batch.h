// One read of the log for every window that wants a scan at one step of the
// program. Start-up creates the Options window (its overall average) and the
// statistics window (its sums), then applies the saved periods (a recompute):
// three scans of the same log within a millisecond, of which only the last
// periods matter. Inside a batch each asks once and all get the one scan.
#pragma once

#include <functional>
#include <string>

#include "stats/log_file_totals.h"

namespace kestrova {

class ScanBatch {
 public:
  // Batches nest; the outermost one's end scans.
  ScanBatch();
  // Scans the log once and hands the totals to every request, in the order
  // they came.
  ~ScanBatch();
  ScanBatch(const ScanBatch&) = delete;
  ScanBatch& operator=(const ScanBatch&) = delete;

  // Outside a batch, scans now and hands `use` the totals. Inside, takes the
  // report periods now (filling any not yet taken, as a scan would) and
  // waits for the batch's end, whose scan sums by the periods then in force;
  // a later request under the same `key` replaces an earlier one.
  static void Request(const void* key, std::function<void(const PeriodTotals&)> use);
  // Drops a waiting request (its owner is going away).
  static void Cancel(const void* key);
};

// Average uptime of all logged sessions in `totals` as duration text, or "--".
std::string AverageUpTimeText(const PeriodTotals& totals);

}  // namespace kestrova
