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

// 3 when `text` begins with a UTF-8 byte-order mark (an editor may put one
// there), else 0. Readers skip it; writers keep it.
size_t ByteOrderMarkLength(std::string_view text);

// Calls `line` with each line of `text` that holds more than blanks, without
// its line end (CR LF, a lone CR or a lone LF), after any byte-order mark,
// together with the offset where it begins. Stops early when `line` returns false.
void ForEachLine(std::string_view text,
                 const std::function<bool(std::string_view line, size_t offset)>& line);

}  // namespace kestrova
