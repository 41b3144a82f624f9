// Reading a whole file as bytes, telling a missing file from one that could
// not be read: a writer must never replace a file it failed to read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kestrova {

enum class FileRead {
  kRead,     // `text` holds the whole file
  kMissing,  // there is no file at the path; `text` is empty
  kFailed,   // something is there but could not be read (a folder, an error)
};

FileRead ReadWholeFile(const std::string& path, std::string& text);

// Reads the file from its start in parts of at most `part_bytes`, handing
// each to `part` (which returns false to stop early), so a file of any size
// costs only one part's memory. kFailed also when a read fails on the way;
// the parts handed over before stand.
FileRead ReadFileInParts(const std::string& path, size_t part_bytes,
                         const std::function<bool(std::string_view part)>& part);

// 3 when `text` begins with a UTF-8 byte-order mark (an editor may put one
// there), else 0. Readers skip it; writers keep it.
size_t ByteOrderMarkLength(std::string_view text);

// Whether a line cut from a text keeps its line end.
enum class LineEnds { kDropped, kKept };

// Cuts the first line off `text` and returns it: up to its line end (CR LF,
// a lone CR or a lone LF), which it includes with LineEnds::kKept, or all of
// `text` when no line end comes. `text` keeps what follows the line end, so
// a line that ended is one shorter than `text` was, at least.
std::string_view TakeLine(std::string_view& text, LineEnds ends);

}  // namespace kestrova
