// The few questions the core asks of the file system, put to the current
// platform: the Windows program then carries none of the C++ library's
// stream and path machinery, which would be most of its size. Paths are
// narrow strings, on Windows in the ANSI code page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kestrova {

// What a path names, links followed; kMissing for an empty one.
PathType TypeOfPath(const std::string& path);

inline bool IsRegularFile(const std::string& path) { return TypeOfPath(path) == PathType::kFile; }
inline bool IsFolder(const std::string& path) { return TypeOfPath(path) == PathType::kFolder; }
// False when it cannot be told.
bool PathExists(const std::string& path);

// Makes `folder` a folder, creating each missing folder on the way in turn
// (on POSIX systems private to the user, 0700). True when it is one afterwards.
bool CreateFolders(const std::string& folder);

// Whether a new file can be created in the existing `folder`, found out by
// creating one that leaves nothing behind: the permission bits do not tell
// (an administrator, a read-only mount, access lists).
bool CanCreateFileIn(const std::string& folder);

// Whether the existing file can be opened for reading and writing; nothing
// is created or truncated.
bool CanOpenForUpdate(const std::string& path);

// Removes the file; false when it could not be removed, or when the
// program's files are only read (see StopWritingFiles).
bool RemoveFile(const std::string& path);

// A file open for reading, in binary, closed when this goes.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const;

  // The file's size now; nullopt when it cannot be told.
  std::optional<uint64_t> Size();

  // Fills `bytes` (its size says how many) from `offset`; false when the
  // file ends before or cannot be read.
  bool ReadAt(uint64_t offset, std::string& bytes);

  // Appends what remains from the read position to the end to `text`; false
  // when a read fails.
  bool ReadToEnd(std::string& text);

  // Reads up to `size` bytes from the read position into `data`; how many
  // it read, 0 at the end or when the read failed (failed() tells which).
  size_t ReadSome(char* data, size_t size);
  bool failed() const { return failed_; }

 private:
  std::unique_ptr<ReadableFile> file_;  // null when not open
  bool failed_ = false;
};

// How much of a file's start and of its end a bounded write reads: a line
// is looked for there, so a write costs the same whatever the file's length.
inline constexpr uint64_t kFileWindowBytes = 64 * 1024;

// The parts of a file such a write reads. A file of up to two windows is
// read whole, as `end`. Otherwise `head` is its first window and `end` its
// last, each cut to whole lines: `head` ends after a line end, `end` begins
// after one (empty when the last window holds none).
struct FileEnds {
  bool exists = false;
  uint64_t size = 0;
  std::string head;
  uint64_t end_offset = 0;
  std::string end;
};

// Reads the ends of the file at `path` (none when it is missing); false when
// something is there that cannot be read.
bool ReadFileEnds(const std::string& path, FileEnds& ends);

}  // namespace kestrova
