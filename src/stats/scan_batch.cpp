#include "stats/scan_batch.h"

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "clock/Time_Functions.h"
#include "stats/report_days.h"

namespace kestrova {
namespace {

struct Waiting {
  const void* key;
  std::function<void(const PeriodTotals&)> use;
};

int g_depth = 0;
std::vector<Waiting>& Requests() {
  static auto* requests = new std::vector<Waiting>;
  return *requests;
}

}  // namespace

ScanBatch::ScanBatch() { ++g_depth; }

ScanBatch::~ScanBatch() {
  if (g_depth > 1) {
    --g_depth;
    return;
  }
  g_depth = 0;
  std::vector<Waiting> requests = std::move(Requests());
  Requests().clear();
  if (requests.empty()) return;
  try {
    PeriodTotals totals;
    subScanLog(totals);
    for (const Waiting& request : requests) request.use(totals);
  } catch (const std::exception&) {
    // As a failed scan: what was shown before stays.
  }
}

void ScanBatch::Request(const void* key, std::function<void(const PeriodTotals&)> use) {
  if (g_depth == 0) {
    PeriodTotals totals;
    subScanLog(totals);
    use(totals);
    return;
  }
  // The periods are taken now, as a scan now would take them; that may
  // create the statistics window, whose creation asks in turn.
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  for (Waiting& request : Requests()) {
    if (request.key == key) {
      request.use = std::move(use);
      return;
    }
  }
  Requests().push_back({key, std::move(use)});
}

void ScanBatch::Cancel(const void* key) {
  std::erase_if(Requests(), [key](const Waiting& request) { return request.key == key; });
}

std::string AverageUpTimeText(const PeriodTotals& totals) {
  if (totals.all_count <= 0) return "--";
  return DurationText(totals.all_total / totals.all_count);
}

}  // namespace kestrova
