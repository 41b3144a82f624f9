// Kestrova.boot, beside the log: which boot of the system the running
// program's record belongs to, and that record as last written. It lets a
// later start in the same boot find its record whatever the clock did, and
// the next start put back a record a power cut tore.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// A write that lies inside one 512-byte sector of a file reaches the disk
// whole or not at all; one across a sector boundary may be cut there.
inline constexpr uint64_t kSectorBytes = 512;

// True when `length` bytes written at `offset` stay inside one sector.
inline bool InsideOneSector(uint64_t offset, uint64_t length) {
  return length == 0 || offset / kSectorBytes == (offset + length - 1) / kSectorBytes;
}

struct RememberedBoot {
  std::string identity;  // the system's identity of the boot; empty when it has none
  std::string record;    // the boot's record, with its CR LF
  DateTime start = 0;    // the record's start
};

// AppFolder() + "Kestrova.boot".
std::string BootFilePath();

// The boot file's contents: the identity on the first line, the record on
// the second. An identity that could break the line is written as none.
std::string BootFileText(std::string_view identity, std::string_view record);

// What `text` (a boot file's contents) remembers; nullopt when it is not a
// boot file's text.
std::optional<RememberedBoot> ReadBootFileText(std::string_view text);

// The boot file as it stands; nullopt when there is none or it is damaged.
std::optional<RememberedBoot> RememberedBootNow();

// Makes the boot file remember `record` (CR LF included) for the boot
// `identity`, on disk before it returns. When the file already has the new
// text's length, that is one write at its start, inside one sector, so a
// power cut leaves the old text or the new; otherwise the whole file is
// replaced. When it cannot be written, the file is removed, so that it never
// holds an older record than the log. False when it could not be written.
bool RememberBoot(std::string_view identity, std::string_view record);

}  // namespace kestrova
