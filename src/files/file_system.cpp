#include "files/file_system.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <direct.h>
#endif

namespace kestrova {
namespace {

#ifdef _WIN32
constexpr char kSeparators[] = "\\/";
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// "C:", which names a drive's current folder rather than one to make.
bool IsDrive(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

// The C library refuses a folder named with a separator at its end (but
// not a drive's root, C:\), so the name goes without it.
std::string ForStat(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && IsSeparator(name.back()) && name[name.size() - 2] != ':') {
    name.pop_back();
  }
  return name;
}

PathType TypeFromStat(const std::string& path) {
  struct _stat64 status;
  if (_stat64(ForStat(path).c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathType::kMissing : PathType::kUnknown;
  }
  const auto type = status.st_mode & _S_IFMT;
  if (type == _S_IFREG) return PathType::kFile;
  if (type == _S_IFDIR) return PathType::kFolder;
  return PathType::kOther;
}

bool MakeFolder(const std::string& path) { return _mkdir(path.c_str()) == 0; }

int SeekTo(std::FILE* file, uint64_t offset) {
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
}

std::optional<uint64_t> SizeOf(std::FILE* file) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || status.st_size < 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}
#else
constexpr char kSeparators[] = "/";
bool IsSeparator(char c) { return c == '/'; }
bool IsDrive(const std::string&) { return false; }

PathType TypeFromStat(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathType::kMissing : PathType::kUnknown;
  }
  if (S_ISREG(status.st_mode)) return PathType::kFile;
  if (S_ISDIR(status.st_mode)) return PathType::kFolder;
  return PathType::kOther;
}

// Private to the user: the folders made are the user's own data folders,
// which no one else should read or lock.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

static_assert(sizeof(off_t) == 8, "file offsets must reach past 2 GB");

int SeekTo(std::FILE* file, uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
}

std::optional<uint64_t> SizeOf(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || status.st_size < 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}
#endif

}  // namespace

PathType TypeOfPath(const std::string& path) {
  if (path.empty()) return PathType::kMissing;
  return TypeFromStat(path);
}

bool PathExists(const std::string& path) {
  const PathType type = TypeOfPath(path);
  return type != PathType::kMissing && type != PathType::kUnknown;
}

bool CreateFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  // From the top down, each folder on the way that is not there yet. The
  // first names (a drive, a server) cannot be made, and need not be.
  size_t end = 0;
  while (end < folder.size()) {
    end = folder.find_first_of(kSeparators, end + 1);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(0, end);
    if (!IsSeparator(part.back()) && !IsDrive(part) && !IsFolder(part)) MakeFolder(part);
  }
  return IsFolder(folder);
}

bool CreateEmptyFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool CanOpenForUpdate(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

InputFile::InputFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

InputFile::~InputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

std::optional<uint64_t> InputFile::Size() {
  if (file_ == nullptr) return std::nullopt;
  return SizeOf(file_);
}

bool InputFile::ReadAt(uint64_t offset, std::string& bytes) {
  if (file_ == nullptr || SeekTo(file_, offset) != 0) return false;
  return std::fread(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

bool InputFile::ReadToEnd(std::string& text) {
  if (file_ == nullptr) return false;
  char buffer[1 << 16];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, count);
  return std::ferror(file_) == 0;
}

}  // namespace kestrova
