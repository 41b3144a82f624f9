// Every lock here is an open-file-description write lock: only a descriptor
// open for writing can take one, and, unlike flock, whoever merely reads a
// file cannot hold it against a writer. The kernel frees it on any exit.

#include "platform/posix/posix_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "platform/posix/posix_user.h"
#include "version.h"

namespace kestrova::posix {
namespace {

enum class Lock {
  kTaken,
  kHeld,       // another process holds it
  kFailed,     // none could be had, and nothing here is ours to write
  kUntrusted,  // this user may write the files, but not through this lock
};

// The files locked for the life of the process. The descriptors are never
// closed: the kernel frees the locks on any exit.
struct HeldLock {
  dev_t device;
  ino_t inode;
};
std::vector<HeldLock>& HeldLocks() {
  static std::vector<HeldLock> held;
  return held;
}

bool AlreadyHeld(const struct stat& status) {
  for (const HeldLock& held : HeldLocks()) {
    if (held.device == status.st_dev && held.inode == status.st_ino) return true;
  }
  return false;
}

struct flock WholeFile(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;  // l_start 0, l_len 0: the whole file, however long
}

// Write-locks the whole file open for writing on `fd` and keeps it; closes
// it otherwise. A file this process already holds counts as taken: a second
// lock on it, through another path (the per-user folder may be the files'
// folder), would fail against the first. When another process holds a lock
// on it, `conflict` gets that lock's type.
Lock WriteLock(int fd, short* conflict = nullptr) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Lock::kFailed;
  }
  if (AlreadyHeld(status)) {
    ::close(fd);
    return Lock::kTaken;
  }
  struct flock range = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &range) == 0) {
    HeldLocks().push_back({status.st_dev, status.st_ino});
    return Lock::kTaken;
  }
  const bool held = errno == EAGAIN || errno == EACCES;
  if (held && conflict != nullptr) {
    struct flock other = WholeFile(F_WRLCK);
    *conflict = ::fcntl(fd, F_OFD_GETLK, &other) == 0 ? other.l_type : F_WRLCK;
  }
  ::close(fd);
  return held ? Lock::kHeld : Lock::kFailed;
}

bool MayWrite(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether this user may change the program's files in `folder`: add or
// replace them there, or write one that is there.
bool MayWriteFilesIn(const std::string& folder) {
  if (MayWrite(folder)) return true;
  for (const char* extension : {".ini", ".log"}) {
    if (MayWrite(folder + kAppTitle + extension)) return true;
  }
  return false;
}

// The mode a lock file in `folder` should have: open to exactly those who
// may write there. A folder a group writes shares it with that group (its
// group, whatever the umask or the folder's setgid bit), one anyone writes
// with anyone.
mode_t SharedMode(const struct stat& folder) {
  if (folder.st_mode & S_IWOTH) return 0666;
  if (folder.st_mode & S_IWGRP) return 0660;
  return 0600;
}

// Whether everyone who may open `lock` at all may also write the folder:
// no one else may hold it, or even read-lock it against a writer.
bool OnlyWritersMayOpen(const struct stat& lock, const struct stat& folder) {
  if (folder.st_mode & S_IWOTH) return true;  // anyone may write the files
  if (lock.st_mode & 0006) return false;
  const bool group_writes = (folder.st_mode & S_IWGRP) != 0;
  if ((lock.st_mode & 0060) && !(group_writes && lock.st_gid == folder.st_gid)) return false;
  return lock.st_uid == ::getuid() || lock.st_uid == folder.st_uid || group_writes;
}

// Gives this user's lock file the folder's group and mode. Where the group
// cannot be given (not one of this user's), it stays private: the folder's
// group could not take it, so none of them may write while it is held.
void FitToFolder(int fd, const struct stat& lock, const struct stat& folder) {
  mode_t mode = SharedMode(folder);
  if (mode == 0660 && lock.st_gid != folder.st_gid && ::fchown(fd, -1, folder.st_gid) != 0) {
    mode = 0600;
  }
  if ((lock.st_mode & 07777) != mode) ::fchmod(fd, mode);
}

// Takes the lock file "Kestrova.lock" in `folder`, made when missing. It is
// opened for writing, so only someone who may write there can hold it. One
// another user made is used as it is when every writer of the folder, and
// no one else, can open it; this user's own is fitted to the folder (an
// earlier run, or another version, may have left it private to him).
// Close-on-exec: a browser started from here must not inherit it.
Lock LockFolder(const std::string& folder) {
  const std::string path = folder + kAppTitle + ".lock";
  struct stat folder_status {};
  if (::stat(folder.c_str(), &folder_status) != 0) return Lock::kFailed;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const bool made = fd >= 0;
  if (!made && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    // A lock every other writer takes, but not this one: he cannot tell
    // whether one of them is writing the files.
    if (exists && MayWriteFilesIn(folder)) return Lock::kUntrusted;
    return Lock::kFailed;
  }
  struct stat lock {};
  if (::fstat(fd, &lock) != 0 || !S_ISREG(lock.st_mode)) {
    ::close(fd);
    return MayWriteFilesIn(folder) ? Lock::kUntrusted : Lock::kFailed;
  }
  if (made || lock.st_uid == ::getuid()) {
    FitToFolder(fd, lock, folder_status);
  } else if (!OnlyWritersMayOpen(lock, folder_status)) {
    ::close(fd);
    return Lock::kUntrusted;
  }
  return WriteLock(fd);
}

// Where the folder takes no new file (a read-only program folder holding
// writable files of ours): the files themselves, opened for writing, as they
// are rewritten in place there and so stay the same files. Anyone who may
// read them can read-lock them, which no copy of ours does: such a lock
// stops none. If other users may write them too, this user cannot then
// tell whether one of them is writing.
Lock LockFiles(const std::string& folder) {
  for (const char* extension : {".ini", ".log"}) {
    const std::string path = folder + kAppTitle + extension;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    const bool only_mine = ::fstat(fd, &status) == 0 && status.st_uid == ::getuid() &&
                           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    short conflict = F_UNLCK;
    const Lock lock = WriteLock(fd, &conflict);
    if (lock != Lock::kHeld || conflict == F_WRLCK) return lock;
    // Only this user may write it: his own lock keeps his copies to one.
    return only_mine ? Lock::kFailed : Lock::kUntrusted;
  }
  return Lock::kFailed;
}

// The per-user lock file, in a folder private to the user.
Lock LockUserFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Lock::kFailed;
  return WriteLock(fd);
}

}  // namespace

ClaimResult ClaimLocks(const std::string& data_folder, const std::string& user_lock_path) {
  // The files' own folder: two processes never write the same files, be
  // they two users' or one user's with different environments.
  Lock files = LockFolder(data_folder);
  if (files == Lock::kFailed) files = LockFiles(data_folder);
  if (files == Lock::kHeld) return ClaimResult::kRunning;
  // One copy per user. Where no such lock can be had at all (no home that
  // can be written) the folder's lock still keeps the files to one writer;
  // where neither can be had, nothing of ours can be written either, and the
  // program runs on without saving (it says so).
  if (!user_lock_path.empty() && LockUserFile(user_lock_path) == Lock::kHeld) {
    return ClaimResult::kRunning;
  }
  // Held through the user's own lock alone, so a second start of his still
  // finds this copy.
  if (files == Lock::kUntrusted) return ClaimResult::kCannotTrust;
  // The one writer of the files may clear what a killed writer left.
  if (files == Lock::kTaken) RemoveStaleTemporaries(data_folder);
  return ClaimResult::kClaimed;
}

ClaimResult ClaimSingleInstance(const std::string& data_folder) {
  return ClaimLocks(data_folder, UserLockPath());
}

}  // namespace kestrova::posix
