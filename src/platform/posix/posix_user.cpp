#include "platform/posix/posix_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// Locks `path` (a folder or a file, created when `create`) for the life of
// the process. The descriptor is never closed: the kernel frees the lock on
// any exit. Close-on-exec: a browser started from here must not inherit it.
Lock LockPath(const std::string& path, bool create) {
  const int fd = create ? ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)
                        : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Lock::kFailed;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::kTaken;
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return held ? Lock::kHeld : Lock::kFailed;
}

// One copy per user, whatever $XDG_RUNTIME_DIR or $HOME say: the runtime
// folder the login manager makes for this user when there is one, else the
// per-user data folder in the home the password database names.
Lock ClaimForUser() {
  const std::string runtime = "/run/user/" + std::to_string(::getuid());
  struct stat status {};
  if (::lstat(runtime.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == ::getuid()) {
    return LockPath(runtime + "/" + kAppTitle + ".lock", true);
  }
  const std::string home = PasswordHome();
  if (home.empty()) return Lock::kFailed;
  const std::string folder = home + "/.local/share/" + kAppTitle;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return LockPath(folder, false);
}

}  // namespace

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

bool ClaimSingleInstance(const std::string& data_folder) {
  // The files' own folder: two processes never write the same files, be
  // they two users' or one user's with different environments. A lock that
  // cannot be taken here lets no second writer in.
  if (LockPath(data_folder, false) != Lock::kTaken) return false;
  // One copy per user. Where no such lock can be had at all (no runtime
  // folder, a home that cannot be written) the folder's lock still keeps
  // the files to one writer.
  return ClaimForUser() != Lock::kHeld;
}

}  // namespace kestrova::posix
