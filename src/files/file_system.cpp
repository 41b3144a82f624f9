#include "files/file_system.h"

#include <chrono>
#include <cstdint>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/win32_paths.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/platform.h"
#include "version.h"

namespace kestrova {
namespace {

// A name for a probe that no other process picks: this process's id, a
// count within it, and the time, which varies between runs.
std::string ProbeName(uint32_t process_id) {
  static uint32_t count = 0;
  const auto ticks =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return std::string(kAppTitle) + "-probe-" + std::to_string(process_id) + "-" +
         std::to_string(++count) + "-" + std::to_string(ticks % 1000000007u);
}

#ifdef _WIN32
constexpr char kSeparators[] = "\\/";
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// "C:", which names a drive's current folder rather than one to make.
bool IsDrive(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

// A folder is named without a separator at its end (but not a drive's
// root, C:\), as the long form of a path wants it.
std::wstring NameOf(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && IsSeparator(name.back()) && name[name.size() - 2] != ':') {
    name.pop_back();
  }
  return win32::FilePath(name);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE ToHandle(intptr_t file) { return reinterpret_cast<HANDLE>(file); }

// Opened without asking for access, which tells what the path names and
// follows links, as the calls that use the file later do.
PathType TypeFromSystem(const std::string& path) {
  const HANDLE file = CreateFileW(NameOf(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathType::kMissing
                                                                          : PathType::kUnknown;
  }
  PathType type = PathType::kOther;  // a device, a pipe
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    type = !GetFileInformationByHandle(file, &information)           ? PathType::kUnknown
           : information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathType::kFolder
                                                                     : PathType::kFile;
  }
  CloseHandle(file);
  return type;
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(NameOf(path).c_str(), nullptr) != 0;
}

intptr_t OpenExisting(const std::string& path, DWORD access) {
  return reinterpret_cast<intptr_t>(CreateFileW(NameOf(path).c_str(), access, kShareAll, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

intptr_t OpenForReading(const std::string& path) { return OpenExisting(path, GENERIC_READ); }

bool CanOpenForWriting(const std::string& path) {
  const intptr_t file = OpenExisting(path, GENERIC_READ | GENERIC_WRITE);
  if (ToHandle(file) == INVALID_HANDLE_VALUE) return false;
  CloseHandle(ToHandle(file));
  return true;
}

// The probe is deleted by the system when its handle closes, even if this
// process dies first.
bool ProbeFolder(const std::string& folder) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const HANDLE file = CreateFileW(
        win32::FilePath(folder + ProbeName(GetCurrentProcessId())).c_str(), GENERIC_WRITE | DELETE,
        0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool Remove(const std::string& path) { return DeleteFileW(NameOf(path).c_str()) != 0; }

void Close(intptr_t file) { CloseHandle(ToHandle(file)); }

std::optional<uint64_t> SizeOf(intptr_t file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(file), &size) || size.QuadPart < 0) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

bool SeekTo(intptr_t file, uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(ToHandle(file), position, nullptr, FILE_BEGIN) != 0;
}

// Reads up to `size` bytes at the read position; false when the read fails.
bool ReadFrom(intptr_t file, char* data, size_t size, size_t& count) {
  const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(ToHandle(file), data, chunk, &got, nullptr)) return false;
  count = got;
  return true;
}
#else
constexpr char kSeparators[] = "/";
bool IsSeparator(char c) { return c == '/'; }
bool IsDrive(const std::string&) { return false; }

PathType TypeFromSystem(const std::string& path) {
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

intptr_t OpenForReading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

bool CanOpenForWriting(const std::string& path) {
  // Non-blocking, so a pipe in the file's place cannot hold the check.
  const int file = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return false;
  close(file);
  return true;
}

bool ProbeFolder(const std::string& folder) {
#ifdef O_TMPFILE
  // A file with no name at all: nothing is left behind, whatever happens.
  const int unnamed = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    close(unnamed);
    return true;
  }
  // Only a file system or kernel without unnamed files goes on to a named probe.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
#endif
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string probe = folder + ProbeName(static_cast<uint32_t>(getpid()));
    const int file = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (file >= 0) {
      close(file);
      unlink(probe.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool Remove(const std::string& path) { return unlink(path.c_str()) == 0; }

void Close(intptr_t file) { close(static_cast<int>(file)); }

static_assert(sizeof(off_t) == 8, "file offsets must reach past 2 GB");

std::optional<uint64_t> SizeOf(intptr_t file) {
  struct stat status;
  if (fstat(static_cast<int>(file), &status) != 0 || status.st_size < 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool SeekTo(intptr_t file, uint64_t offset) {
  return lseek(static_cast<int>(file), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool ReadFrom(intptr_t file, char* data, size_t size, size_t& count) {
  for (;;) {
    const ssize_t got = read(static_cast<int>(file), data, size);
    if (got >= 0) {
      count = static_cast<size_t>(got);
      return true;
    }
    if (errno != EINTR) return false;
  }
}
#endif

constexpr intptr_t kNoFile = -1;  // INVALID_HANDLE_VALUE, or no descriptor

}  // namespace

PathType TypeOfPath(const std::string& path) {
  if (path.empty()) return PathType::kMissing;
  return TypeFromSystem(path);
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

bool CanCreateFileIn(const std::string& folder) {
  if (!IsFolder(folder)) return false;
  return ProbeFolder(folder.empty() || IsSeparator(folder.back()) ? folder
                                                                  : folder + kSeparators[0]);
}

bool CanOpenForUpdate(const std::string& path) { return CanOpenForWriting(path); }

bool RemoveFile(const std::string& path) { return !FilesAreReadOnly() && Remove(path); }

InputFile::InputFile(const std::string& path) : file_(OpenForReading(path)) {}

InputFile::~InputFile() {
  if (file_ != kNoFile) Close(file_);
}

bool InputFile::is_open() const { return file_ != kNoFile; }

std::optional<uint64_t> InputFile::Size() {
  if (file_ == kNoFile) return std::nullopt;
  return SizeOf(file_);
}

bool InputFile::ReadAt(uint64_t offset, std::string& bytes) {
  if (file_ == kNoFile || !SeekTo(file_, offset)) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    size_t count = 0;
    if (!ReadFrom(file_, bytes.data() + done, bytes.size() - done, count) || count == 0) {
      return false;
    }
    done += count;
  }
  return true;
}

bool InputFile::ReadToEnd(std::string& text) {
  if (file_ == kNoFile) return false;
  char buffer[1 << 16];
  for (;;) {
    size_t count = 0;
    if (!ReadFrom(file_, buffer, sizeof buffer, count)) return false;
    if (count == 0) return true;
    text.append(buffer, count);
  }
}

size_t InputFile::ReadSome(char* data, size_t size) {
  size_t count = 0;
  if (file_ == kNoFile || !ReadFrom(file_, data, size, count)) {
    failed_ = true;
    return 0;
  }
  return count;
}

}  // namespace kestrova
