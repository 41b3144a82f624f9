// Where the program keeps its two files.
#pragma once

#include <string>

namespace kestrova {

// The folder that holds the program's files, ending in the path separator:
// the executable's folder, or the per-user data folder (created when needed)
// when the executable's folder is not writable.
std::string AppFolder();

// AppFolder() + "Kestrova.log" and AppFolder() + "Kestrova.ini".
std::string LogPath();
std::string SettingsPath();

// `folder` ending in a path separator: one is added when it has none, so a
// drive root such as D:\ keeps its single backslash.
std::string WithTrailingSeparator(std::string folder);

}  // namespace kestrova
