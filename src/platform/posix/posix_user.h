// The user's own folders on POSIX systems, found whatever the environment says.
#pragma once

#include <string>
#include <vector>

namespace kestrova::posix {

// The per-user data folders, best first, each "<base>/Kestrova/": the base
// is $XDG_DATA_HOME when it is an absolute path, $HOME/.local/share, and
// the .local/share of the home the password database names.
std::vector<std::string> UserDataFolders();

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config, with the home from the password database when $HOME
// is not set. Empty when there is no home at all.
std::string ConfigHome();

// The per-user lock file: in the user's runtime folder when the system made
// one that is the user's, else in the per-user data folder of the home the
// password database names (made, private, when missing). Empty without a home.
std::string UserLockPath();

}  // namespace kestrova::posix
