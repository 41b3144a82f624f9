#include "platform/posix/posix_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/posix_files.h"
#include "version.h"

namespace kestrova::posix {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The home folder the password database gives this user, or "".
std::string PasswordHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !IsAbsolute(found->pw_dir)) {
    return "";
  }
  return found->pw_dir;
}

enum class Lock { kTaken, kHeld, kFailed };

// The lock files held for the life of the process. The descriptors are never
// closed: the kernel frees the locks on any exit.
struct HeldLock {
  dev_t device;
  ino_t inode;
};
std::vector<HeldLock>& HeldLocks() {
  static std::vector<HeldLock> held;
  return held;
}

// Locks the file open on `fd` and keeps it; closes it when that fails. A
// file this process already holds counts as taken: a second lock on it, by
// another path (the per-user folder may be the files' folder), would fail
// against the first.
Lock LockOpenFile(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Lock::kFailed;
  }
  for (const HeldLock& held : HeldLocks()) {
    if (held.device == status.st_dev && held.inode == status.st_ino) {
      ::close(fd);
      return Lock::kTaken;
    }
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Lock::kHeld : Lock::kFailed;
  }
  HeldLocks().push_back({status.st_dev, status.st_ino});
  return Lock::kTaken;
}

// Locks the lock file `path`, made when missing. It is opened for writing,
// so only someone who may write there can hold it, never one who can merely
// read the folder. A new one is private, except in a folder others may write
// too (shared by a group): whoever may write the files there may take it.
// Close-on-exec: a browser started from here must not inherit it.
Lock LockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) == 0) {
      const mode_t shared =
          ((folder.st_mode & S_IWGRP) ? 0060 : 0) | ((folder.st_mode & S_IWOTH) ? 0006 : 0);
      if (shared != 0) ::fchmod(fd, 0600 | shared);
    }
  } else if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return Lock::kFailed;
  return LockOpenFile(fd);
}

// Makes each missing folder of `folder` private to the user (0700), as the
// per-user data folder should be.
void MakePrivateFolders(const std::string& folder) {
  for (size_t end = folder.find('/', 1); end != std::string::npos;
       end = folder.find('/', end + 1)) {
    ::mkdir(folder.substr(0, end).c_str(), 0700);
  }
  ::mkdir(folder.c_str(), 0700);
}

}  // namespace

std::string UserLockPath() {
  // The runtime folder the login manager makes for this user, when there is
  // one that is truly the user's.
  const std::string runtime = "/run/user/" + std::to_string(::getuid());
  struct stat status {};
  if (::lstat(runtime.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == ::getuid()) {
    return runtime + "/" + kAppTitle + ".lock";
  }
  // Else the data folder in the home the password database names.
  const std::string home = PasswordHome();
  if (home.empty()) return "";
  const std::string folder = home + "/.local/share/" + kAppTitle;
  MakePrivateFolders(folder);
  return folder + "/" + kAppTitle + ".lock";
}

bool ClaimLocks(const std::string& data_folder, const std::string& user_lock_path) {
  // The files' own folder: two processes never write the same files, be
  // they two users' or one user's with different environments.
  Lock files = LockFile(data_folder + kAppTitle + ".lock");
  if (files == Lock::kFailed) {
    // A folder that takes no new file (a read-only program folder holding
    // writable files of ours): the files themselves, opened for writing, as
    // they are rewritten in place there and so stay the same files.
    for (const char* extension : {".ini", ".log"}) {
      const std::string path = data_folder + kAppTitle + extension;
      const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) {
        files = LockOpenFile(fd);
        break;
      }
    }
  }
  if (files == Lock::kHeld) return false;
  // One copy per user. Where no such lock can be had at all (no home that
  // can be written) the folder's lock still keeps the files to one writer;
  // where neither can be had, nothing of ours can be written either, and the
  // program runs on without saving (it says so).
  if (!user_lock_path.empty() && LockFile(user_lock_path) == Lock::kHeld) return false;
  // The one writer of the files may clear what a killed writer left.
  if (files == Lock::kTaken) RemoveStaleTemporaries(data_folder);
  return true;
}

bool ClaimSingleInstance(const std::string& data_folder) {
  return ClaimLocks(data_folder, UserLockPath());
}

std::vector<std::string> UserDataFolders() {
  const auto without_final_slashes = [](std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  };
  std::vector<std::string> bases;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(data_home)) bases.push_back(without_final_slashes(data_home));
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) bases.push_back(without_final_slashes(home) + "/.local/share");
  const std::string password_home = PasswordHome();
  if (!password_home.empty()) {
    bases.push_back(without_final_slashes(password_home) + "/.local/share");
  }

  std::vector<std::string> folders;
  for (const std::string& base : bases) {
    std::string folder = (base == "/" ? "" : base) + "/" + kAppTitle + "/";
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

std::string ConfigHome() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  if (IsAbsolute(config_home)) return config_home;
  const char* home = std::getenv("HOME");
  const std::string base = home && home[0] != '\0' ? home : PasswordHome();
  return base.empty() ? "" : base + "/.config";
}

}  // namespace kestrova::posix
