// Reading a whole file as bytes, telling a missing file from one that could
// not be read: a writer must never replace a file it failed to read.
#pragma once

#include <string>

namespace kestrova {

enum class FileRead {
  kRead,     // `text` holds the whole file
  kMissing,  // there is no file at the path; `text` is empty
  kFailed,   // something is there but could not be read (a folder, an error)
};

FileRead ReadWholeFile(const std::string& path, std::string& text);

}  // namespace kestrova
