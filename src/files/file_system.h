// The few questions the core asks of the file system, answered by the C
// library: the Windows program then carries none of the C++ library's stream
// and path machinery, which would be most of its size. Paths are narrow
// strings as the C library takes them: on Windows in the ANSI code page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace kestrova {

// What a path names, links followed.
enum class PathType {
  kMissing,  // nothing, or a part of the path on the way is not a folder
  kFile,     // a regular file
  kFolder,
  kOther,    // a device, a pipe, a socket
  kUnknown,  // it could not be examined (no permission, a name the system refuses)
};

PathType TypeOfPath(const std::string& path);

inline bool IsRegularFile(const std::string& path) { return TypeOfPath(path) == PathType::kFile; }
inline bool IsFolder(const std::string& path) { return TypeOfPath(path) == PathType::kFolder; }
// False when it cannot be told.
bool PathExists(const std::string& path);

// Makes `folder` a folder, creating each missing folder on the way in turn
// (on POSIX systems private to the user, 0700). True when it is one afterwards.
bool CreateFolders(const std::string& folder);

// Creates the file, or empties the one there. False when it cannot.
bool CreateEmptyFile(const std::string& path);

// Whether the existing file can be opened for reading and writing; nothing
// is created or truncated.
bool CanOpenForUpdate(const std::string& path);

// Removes the file; false when it could not be removed.
bool RemoveFile(const std::string& path);

// A file open for reading, in binary, closed when this goes.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return file_ != nullptr; }

  // The file's size now; nullopt when it cannot be told.
  std::optional<uint64_t> Size();

  // Fills `bytes` (its size says how many) from `offset`; false when the
  // file ends before or cannot be read.
  bool ReadAt(uint64_t offset, std::string& bytes);

  // Appends what remains from the read position to the end to `text`; false
  // when a read fails.
  bool ReadToEnd(std::string& text);

 private:
  std::FILE* file_;
};

}  // namespace kestrova
