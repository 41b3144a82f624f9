#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kestrova::posix {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting whether the last writes went well.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAllAt(int fd, std::string_view data, uint64_t offset) {
  while (!data.empty()) {
    const ssize_t written = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& text, size_t size) {
  text.assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, text.data() + done, size - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The file a chain of symbolic links finally names (it may not exist yet);
// `path` itself when it is no link. Empty for a loop of links.
std::string FinalTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    char buffer[4096];
    const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) return current;
    const std::string target(buffer, static_cast<size_t>(length));
    current = target[0] == '/' ? target : FolderOf(current) + target;
  }
  return "";
}

// Makes the rename of a file in `folder` durable.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// For a writable file in a folder that takes no new files: the file is
// rewritten from its first changed byte, so the bytes before stay as they
// are even if the write is cut short.
bool RewriteInPlace(const std::string& path, std::string_view contents) {
  Descriptor file(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  std::string old;
  if (!ReadAll(file.get(), old, static_cast<size_t>(status.st_size))) return false;
  size_t same = 0;
  while (same < old.size() && same < contents.size() && old[same] == contents[same]) ++same;
  return WriteAllAt(file.get(), contents.substr(same), same) &&
         ::ftruncate(file.get(), static_cast<off_t>(contents.size())) == 0 &&
         ::fsync(file.get()) == 0 && file.Close();
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool ReplaceWholeFile(const std::string& path, std::string_view contents) {
  // A link stays a link: the file it names is the one replaced.
  const std::string target = FinalTarget(path);
  if (target.empty()) return false;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return false;
    // A file the user may not write (a read-only log) stays as it is, as
    // an append to it would fail.
    if (::access(target.c_str(), W_OK) != 0) return false;
  }

  const std::string temporary = target + ".tmp";
  // A stale temporary file, or anything put in its place (a link
  // elsewhere), goes first; the new one is ours alone.
  ::unlink(temporary.c_str());
  Descriptor file(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    if (exists && (errno == EACCES || errno == EPERM)) return RewriteInPlace(target, contents);
    return false;
  }
  if (exists) {
    // The replacement keeps the permission bits (a private 0600 log stays
    // private) and, where we may set it, the owner.
    ::fchmod(file.get(), old.st_mode & 07777);
    if (::geteuid() == 0) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
  }
  bool ok = WriteAllAt(file.get(), contents, 0) && ::fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<uint64_t>(status.st_size) < offset + bytes.size()) {
    return false;
  }
  // The cached file may sit in large pages of memory, each written back
  // whole once touched; dropped first, the write dirties one small page.
  ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
  // Only the data need reach the disk: the file's size does not change.
  return WriteAllAt(file.get(), bytes, offset) && ::fdatasync(file.get()) == 0 && file.Close();
}

}  // namespace kestrova::posix
