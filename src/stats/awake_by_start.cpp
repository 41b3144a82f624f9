// The companion file's two clocks per boot, kept small and sorted by start.
#include "stats/awake_by_start.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string_view>

#include "core/values.h"
#include "files/boot_info_file.h"

namespace kestrova {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// A clock that fits a record's uptime; -1 when unknown or beyond one.
int32_t Clock(const std::optional<int64_t>& seconds) {
  if (!seconds || *seconds < 0 || *seconds > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(*seconds);
}

std::optional<int64_t> StartSeconds(DateTime start) {
  if (!std::isfinite(start) || std::fabs(start) > 1e9) return std::nullopt;
  return std::llround(start * kSecondsPerDay);
}

}  // namespace

void AwakeByStart::Add(DateTime start, const BootFacts& facts) {
  const std::optional<int64_t> seconds = StartSeconds(start);
  const int32_t awake = Clock(facts.awake_seconds);
  const int32_t asleep = Clock(facts.asleep_seconds);
  if (!seconds || (awake < 0 && asleep < 0)) return;
  boots_.push_back({*seconds, awake, asleep});
}

void AwakeByStart::Finish() {
  // Stable: of the boots with one start, the last added stays.
  std::stable_sort(boots_.begin(), boots_.end(),
                   [](const Boot& a, const Boot& b) { return a.start < b.start; });
  std::vector<Boot> kept;
  for (size_t i = 0; i < boots_.size(); ++i) {
    if (i + 1 < boots_.size() && boots_[i + 1].start == boots_[i].start) continue;
    kept.push_back(boots_[i]);
  }
  kept.shrink_to_fit();
  boots_ = std::move(kept);
  sorted_ = boots_.size();
}

std::optional<AwakeSplit> AwakeByStart::Find(DateTime start, int64_t uptime) const {
  const std::optional<int64_t> seconds = StartSeconds(start);
  if (!seconds) return std::nullopt;
  const auto end = boots_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  const auto found = std::lower_bound(boots_.begin(), end, *seconds,
                                      [](const Boot& boot, int64_t at) { return boot.start < at; });
  if (found == end || found->start != *seconds) return std::nullopt;
  uptime = std::max<int64_t>(uptime, 0);
  if (found->awake >= 0 && found->asleep >= 0) return AwakeSplit{found->awake, found->asleep};
  if (found->awake >= 0)
    return AwakeSplit{found->awake, std::max<int64_t>(uptime - found->awake, 0)};
  return AwakeSplit{std::max<int64_t>(uptime - found->asleep, 0), found->asleep};
}

std::string BootInfoPathOf(const std::string& log_path) {
  constexpr std::string_view kLog = ".log";
  if (log_path.size() <= kLog.size() ||
      std::string_view(log_path).substr(log_path.size() - kLog.size()) != kLog) {
    return {};
  }
  return log_path.substr(0, log_path.size() - kLog.size()) + ".bootinfo";
}

AwakeByStart ReadAwakeByStart(const std::string& path) {
  AwakeByStart boots;
  if (path.empty()) return boots;
  try {
    ReadBootInfoFile(path, [&boots](BootInfo&& info) {
      const std::string_view start = info.start;
      // The reader has checked the line's start is a #...# literal; one it
      // cannot convert costs only its line.
      try {
        boots.Add(ParseDateTimeLiteral(start.substr(1, start.size() - 2)), info.facts);
      } catch (const std::exception&) {
      }
    });
  } catch (const std::exception&) {
    // What was read stands; the rest is unknown.
  }
  boots.Finish();
  return boots;
}

}  // namespace kestrova
