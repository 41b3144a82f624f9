// Kestrova.bootinfo, beside the log: what is known of each boot beyond its
// session record (awake and asleep time, sleeps, how it ended, boot type,
// kernel), one CR LF line per boot, keyed by the boot's start as its log
// record writes it. The log never depends on it: a missing or damaged line
// costs only these figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boot_facts.h"
#include "core/date_time.h"
#include "files/file_text.h"

namespace kestrova {

struct BootInfo {
  std::string start;  // the boot's start as its log record writes it: #2024-03-10 08:00:00#
  BootFacts facts;

  friend bool operator==(const BootInfo&, const BootInfo&) = default;
};

// AppFolder() + "Kestrova.bootinfo".
std::string BootInfoPath();

// The longest line a reader takes; a longer one is damaged.
inline constexpr size_t kLongestBootInfoLine = 2048;

// One line with its CR LF:
//   start,identity,boot type,kernel,end reason,pad,awake,asleep,sleeps,end
// The texts are cut to 128 bytes, with '%', ',' and control characters
// written as %XX. The last four fields keep their width whatever their
// values (awake and asleep ten digits, sleeps six, the end word padded to
// seven; unknown numbers are dashes), so the running boot's line keeps its
// length and a minute's write changes only them. `pad` blanks before them
// move them inside one sector (see BootInfoPad).
std::string BootInfoLine(const BootInfo& info, size_t pad = 0);

// Where the fields that change begin in a line BootInfoLine made, and how
// many bytes they take (the CR LF after them not counted).
size_t BootInfoChangingAt(std::string_view line);
inline constexpr size_t kBootInfoChangingBytes = 10 + 1 + 10 + 1 + 6 + 1 + 7;

// The pad that puts the changing fields of `info`'s line, written at
// `offset` of the file, inside one 512-byte sector.
size_t BootInfoPad(const BootInfo& info, uint64_t offset);

// The boot on one line (without its line end); nullopt when the line is
// damaged.
std::optional<BootInfo> ReadBootInfoLine(std::string_view line);

// Hands each readable line of the file at `path` to `each`, in file order,
// reading a part at a time: memory stays bounded whatever the file's size.
// Damaged lines, and a line longer than kLongestBootInfoLine, are skipped.
FileRead ReadBootInfoFile(const std::string& path, const std::function<void(BootInfo&&)>& each);

// What the file holds for the boot that started at `start`: its last line
// of that start within the file's first and last 64 KiB; nullopt when none.
std::optional<BootFacts> StoredBootInfo(DateTime start);

// Writes the running boot's line: the one for `start` rewritten, else a new
// one appended. The minute's write of a line of unchanged length is one
// in-place write of its changing fields, inside one sector. A line cut short
// by a crash in an append is written over by the next append. Only where
// neither can be done (a line of another length) is the whole file
// replaced. A file that is there but cannot be read is left alone. False
// when nothing was written.
bool WriteBootInfo(DateTime start, const BootFacts& facts);

// After the log's record of the running boot (`start`) is written: the
// live facts, the sleeps an earlier process of this boot counted taken
// over once, through WriteBootInfo. Failures are trapped.
void WriteRunningBootInfo(DateTime start);

// Stores what the import found of past boots: each line of their starts is
// replaced by one holding what is known (a fact the new one lacks is kept
// from the old), a boot without a line gets one; the lines of other boots
// and the running boot's keep their bytes. One whole-file replace; false,
// leaving the file as it was, when it cannot be read or written.
bool StoreBootInfos(const std::vector<BootInfo>& infos);

// This process has written no line yet (a new process, for tests).
void ForgetOwnBootInfoLine();

}  // namespace kestrova
