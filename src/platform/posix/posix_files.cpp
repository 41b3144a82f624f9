#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "version.h"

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
  // Hands the descriptor over, no longer to be closed here.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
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

// Whether a link at `link` may be followed: in a folder others may write
// (group or world), only a link made by this user or by the folder's owner,
// so that no one else can point our writes at a file of ours.
bool MayFollow(const std::string& link, const struct stat& link_status) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return link_status.st_uid == ::geteuid() || link_status.st_uid == folder.st_uid;
}

// The file a chain of symbolic links finally names (it may not exist yet);
// `path` itself when it is no link. Empty for a loop of links, or a link
// that may not be followed.
std::string FinalTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    if (!MayFollow(current, status)) return "";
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

RewriteStepHook g_rewrite_step_hook = nullptr;

// 0 to go on, or the error a test makes the step fail with.
int Step(RewriteStep step) { return g_rewrite_step_hook ? g_rewrite_step_hook(step) : 0; }

// For a writable file in a folder that takes no new files: the file is
// rewritten in place, so that a kill between any two steps, or a full disk,
// leaves it reading as the old records or the new ones. The files change
// only at their tail, from the first changed byte `same` on:
// - first the room for the new size is reserved, without changing the
//   file's size or bytes: a full disk fails there, before any byte changes;
// - then the whole changed tail is written in one call. Where the file
//   shrinks, the bytes past the new end are overwritten in that same call
//   with blanks ending in a line end, so the file reads as the new records
//   followed by blank space, which no reader takes for a record;
// - it is synced, and only then cut to its new size, and synced again.
// A write that fails half way (a disk that takes no reservation and fills
// up) puts the old bytes back, which need no new room.
bool RewriteInPlace(const std::string& path, std::string_view contents) {
  Descriptor file(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  std::string old;
  if (!ReadAll(file.get(), old, static_cast<size_t>(status.st_size))) return false;
  size_t same = 0;
  while (same < old.size() && same < contents.size() && old[same] == contents[same]) ++same;
  if (same == old.size() && same == contents.size()) return file.Close();

  int error = Step(RewriteStep::kReserve);
  if (error == 0 && contents.size() > old.size() &&
      ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(contents.size())) != 0) {
    error = errno;
  }
  // A file system that cannot reserve still gets the write, undone on failure.
  if (error != 0 && error != EOPNOTSUPP) return false;

  std::string tail(contents.substr(same));
  if (contents.size() < old.size()) {
    std::string blank(old.size() - contents.size(), ' ');
    blank.back() = '\n';
    tail += blank;
  }
  bool ok = Step(RewriteStep::kWrite) == 0 && WriteAllAt(file.get(), tail, same);
  ok = ok && Step(RewriteStep::kSync) == 0 && ::fsync(file.get()) == 0;
  if (!ok) {
    // The old bytes sit where the new ones went, in room the file had.
    if (WriteAllAt(file.get(), std::string_view(old).substr(same), same)) {
      [[maybe_unused]] const int ignored = ::ftruncate(file.get(), static_cast<off_t>(old.size()));
    }
    return false;
  }
  if (contents.size() < old.size()) {
    if (Step(RewriteStep::kTruncate) != 0 ||
        ::ftruncate(file.get(), static_cast<off_t>(contents.size())) != 0) {
      return false;  // the new records, and blank space after them
    }
    if (Step(RewriteStep::kSyncSize) != 0 || ::fsync(file.get()) != 0) return false;
  }
  return file.Close();
}

// A name for a temporary file beside `target` that no other process uses:
// this process's id and a random number.
std::string TemporaryName(const std::string& target) {
  static std::mt19937_64 random{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32)};
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "%s%ld-%08llx", kTemporaryMark,
                static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random() & 0xffffffffu));
  return target + suffix;
}

// The file `path` (its link's target) opened to be written in place, when
// it is a regular file of at least `least_size` bytes, its state in
// `status`; -1 otherwise.
int OpenToWriteInPlace(const std::string& path, uint64_t least_size, struct stat& status) {
  const std::string target = FinalTarget(path);
  if (target.empty()) return -1;
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<uint64_t>(status.st_size) < least_size) {
    return -1;
  }
  return file.Release();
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

  // Created exclusively under a name of its own: nothing of another
  // process's is removed or reused, and nothing put in its place followed.
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temporary = TemporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  Descriptor file(fd);
  if (file.get() < 0) {
    if (exists && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      return RewriteInPlace(target, contents);
    }
    return false;
  }
  if (exists) {
    // The replacement keeps the group (a folder shared by a group stays
    // writable to the others in it) where the user belongs to it, the owner
    // where we may set it, and then the permission bits (a private 0600 log
    // stays private), set last as a change of owner clears some of them.
    if (::geteuid() == 0) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    } else if (old.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid);
    }
    ::fchmod(file.get(), old.st_mode & 07777);
  }
  bool ok = WriteAllAt(file.get(), contents, 0) && ::fsync(file.get()) == 0;
  ok = file.Close() && ok;
  if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
    // Only the file this call made.
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) {
  struct stat status {};
  Descriptor file(OpenToWriteInPlace(path, offset + bytes.size(), status));
  if (file.get() < 0) return false;
  // The cached file may sit in large pages of memory, each written back
  // whole once touched; dropped first, the write dirties one small page,
  // read back for it. That page then stays cached: dropped again before
  // each write, it would have to come from the disk every time (a wait the
  // idle program pays each minute). So only a file not seen here lately (a
  // new one after a whole rewrite) is dropped; the log and the boot file
  // take turns, so a few are kept.
  struct FileId {
    dev_t device;
    ino_t inode;
  };
  static std::array<FileId, 4> dropped{};
  static size_t next_dropped = 0;
  const auto seen = std::find_if(dropped.begin(), dropped.end(), [&](const FileId& id) {
    return id.device == status.st_dev && id.inode == status.st_ino;
  });
  if (seen == dropped.end()) {
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
    dropped[next_dropped] = {status.st_dev, status.st_ino};
    next_dropped = (next_dropped + 1) % dropped.size();
  }
  // Only the data need reach the disk: the file's size does not change.
  return WriteAllAt(file.get(), bytes, offset) && ::fdatasync(file.get()) == 0 && file.Close();
}

bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) {
  struct stat status {};
  Descriptor file(OpenToWriteInPlace(path, offset, status));
  if (file.get() < 0) return false;
  const uint64_t old_size = static_cast<uint64_t>(status.st_size);
  const uint64_t end = offset + bytes.size();
  // Only the room past the old end: a hole before it stays a hole.
  if (end > old_size &&
      ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(old_size),
                  static_cast<off_t>(end - old_size)) != 0 &&
      errno != EOPNOTSUPP) {
    return false;
  }
  if (!WriteAllAt(file.get(), bytes, offset)) {
    // An append leaves no part of itself behind.
    if (offset == old_size) {
      [[maybe_unused]] const int ignored = ::ftruncate(file.get(), static_cast<off_t>(old_size));
    }
    return false;
  }
  if (end < old_size && ::ftruncate(file.get(), static_cast<off_t>(end)) != 0) return false;
  // The size is part of what fdatasync makes durable.
  return ::fdatasync(file.get()) == 0 && file.Close();
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const std::string prefixes[] = {std::string(kAppTitle) + ".ini" + kTemporaryMark,
                                  std::string(kAppTitle) + ".log" + kTemporaryMark};
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    for (const std::string& prefix : prefixes) {
      if (name.compare(0, prefix.size(), prefix) == 0) ::unlink((folder + name).c_str());
    }
  }
  ::closedir(listing);
}

void SetRewriteStepHookForTesting(RewriteStepHook hook) { g_rewrite_step_hook = hook; }

}  // namespace kestrova::posix
