#include "platform/posix/posix_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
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
