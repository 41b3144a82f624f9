#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_calls.h"
#include "platform/probe_name.h"

namespace kestrova::file_calls {
namespace {

static_assert(sizeof(off_t) == 8, "file offsets must reach past 2 GB");

class PosixReadableFile final : public ReadableFile {
 public:
  explicit PosixReadableFile(int file) : file_(file) {}
  ~PosixReadableFile() override { close(file_); }
  PosixReadableFile(const PosixReadableFile&) = delete;
  PosixReadableFile& operator=(const PosixReadableFile&) = delete;

  std::optional<uint64_t> Size() override {
    struct stat status;
    if (fstat(file_, &status) != 0 || status.st_size < 0) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
  }

  bool Seek(uint64_t offset) override {
    return lseek(file_, static_cast<off_t>(offset), SEEK_SET) >= 0;
  }

  std::optional<size_t> Read(char* data, size_t size) override {
    for (;;) {
      const ssize_t got = read(file_, data, size);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) return std::nullopt;
    }
  }

 private:
  const int file_;
};

}  // namespace

PathType TypeOfPath(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathType::kMissing : PathType::kUnknown;
  }
  if (S_ISREG(status.st_mode)) return PathType::kFile;
  if (S_ISDIR(status.st_mode)) return PathType::kFolder;
  return PathType::kOther;
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }

bool CanCreateFileIn(const std::string& folder) {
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

bool CanOpenForUpdate(const std::string& path) {
  // Non-blocking, so a pipe in the file's place cannot hold the check.
  const int file = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return false;
  close(file);
  return true;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (file < 0) return nullptr;
  return std::make_unique<PosixReadableFile>(file);
}

}  // namespace kestrova::file_calls
