#include "platform/paths.h"

namespace kestrova {
namespace {

// "C:", which names a drive's current folder rather than one to make.
bool IsDrive(std::string_view path) {
#ifdef _WIN32
  return path.size() == 2 && path[1] == ':';
#else
  (void)path;
  return false;
#endif
}

bool IsFolder(Platform& platform, const std::string& path) {
  return !path.empty() && platform.TypeOfPath(path) == PathType::kFolder;
}

}  // namespace

bool CreateFolders(Platform& platform, const std::string& folder) {
  if (IsFolder(platform, folder)) return true;
  // From the top down, each folder on the way that is not there yet. The
  // first names (a drive, a server) cannot be made, and need not be.
  size_t end = 0;
  while (end < folder.size()) {
    end = folder.find_first_of(kPathSeparators, end + 1);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(0, end);
    if (!IsPathSeparator(part.back()) && !IsDrive(part) && !IsFolder(platform, part)) {
      platform.MakeFolder(part);
    }
  }
  return IsFolder(platform, folder);
}

}  // namespace kestrova
