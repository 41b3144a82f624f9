// Past boots as the system recorded them, turned into session records and
// merged into a session log without touching a byte of what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"

namespace kestrova {

// One boot, as instants in whole seconds since 1970-01-01 00:00:00 UTC.
struct Boot {
  int64_t start = 0;      // the boot instant
  int64_t last_seen = 0;  // the last moment the system recorded in that boot

  friend bool operator==(const Boot&, const Boot&) = default;
};

// The boot's session record, as the log writer makes it: start and last
// seen as local date-time literals at those instants, the uptime between
// them as duration text. OverflowError when a time cannot be written.
std::string BootRecordText(const Boot& boot);

// A log with past boots added.
struct MergedLog {
  std::string text;                  // the whole new log
  std::vector<Boot> added;           // the boots added, in start order
  std::vector<std::string> records;  // their records, CR LF included
};

// Adds to `log` a record for each of `boots` whose start does not lie within
// 4.32 seconds of a start the log (or an earlier boot of the list) holds.
// Each new record goes before the first line that starts later than it, and
// after every line otherwise: the log stays in start order as far as it
// was. Every existing line keeps its bytes and its order, damaged lines
// included; a byte-order mark stays at the start of the text. Boots whose
// times cannot be written are left out. `running_boot_line`, when it is
// where a line of `log` begins, names the running boot's record: no record
// goes after it.
MergedLog MergeBoots(std::string_view log, std::vector<Boot> boots,
                     size_t running_boot_line = std::string_view::npos);

// Drops boots that started at or after `boot_instant` less a minute: the
// boot the program runs in (the system's record of it may be written a few
// seconds after the instant the clock gives) belongs to the running program.
std::vector<Boot> WithoutCurrentBoot(std::vector<Boot> boots, int64_t boot_instant);

// The instant the running system booted: the clock's instant less the tick
// count, in whole seconds since 1970.
int64_t CurrentBootInstant();

}  // namespace kestrova
