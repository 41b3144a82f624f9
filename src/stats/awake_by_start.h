// How long each boot was awake and asleep, as the companion file beside the
// log tells it, found by the boot's start: what joins the log's records to
// their companion lines for the statistics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/boot_facts.h"
#include "core/date_time.h"

namespace kestrova {

// One boot's uptime in its two parts, seconds.
struct AwakeSplit {
  int64_t awake = 0;
  int64_t asleep = 0;

  friend bool operator==(const AwakeSplit&, const AwakeSplit&) = default;
};

class AwakeByStart {
 public:
  // The facts of the boot that started at `start`. A later Add of the same
  // start replaces an earlier one, as the file's last line of a start is
  // the one that counts. Facts with neither clock known are not kept.
  void Add(DateTime start, const BootFacts& facts);

  // Sorts what was added; Find needs it, Add may follow.
  void Finish();

  // The split of the boot whose record has `start` and `uptime` seconds.
  // When only one of the two clocks is known, the other is the record's
  // uptime less it (the log's uptime counts both). Nullopt when nothing
  // is known of that boot.
  std::optional<AwakeSplit> Find(DateTime start, int64_t uptime) const;

  bool empty() const { return boots_.empty(); }

 private:
  // 16 bytes a boot: a record's uptime fits 32 bits, so its parts do too.
  struct Boot {
    int64_t start;   // whole seconds on the log's wall-clock line
    int32_t awake;   // -1 unknown
    int32_t asleep;  // -1 unknown
  };
  std::vector<Boot> boots_;
  size_t sorted_ = 0;  // boots_[0, sorted_) are sorted by start, one per start
};

// The companion file of the log at `log_path`: the same name with
// ".bootinfo" for ".log"; empty when the log's name has no ".log".
std::string BootInfoPathOf(const std::string& log_path);

// Reads the companion file at `path` a line at a time. A missing or
// unreadable file, or a damaged line, adds nothing: the log's figures never
// depend on it.
AwakeByStart ReadAwakeByStart(const std::string& path);

}  // namespace kestrova
