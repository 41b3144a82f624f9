// Where the program keeps its two files.
#pragma once

#include <string>

namespace kestrova {

// The folder that holds the program's files, ending in the path separator:
// the executable's folder, or the per-user data folder (created when needed)
// when the executable's folder is not writable.
std::string AppFolder();

// Claims AppFolder() for this process (see Platform::ClaimSingleInstance)
// and, once it holds it, starts a new per-user folder with the program
// folder's files. False, having written nothing, when another copy holds it.
// Where the claim cannot be trusted it says so on standard error and stops
// every write of the files for the rest of the process (StopWritingFiles).
bool ClaimAppFolder();

// Says on standard error, once per process, which of the files the program
// writes (the settings, and the log when it is kept) are there but cannot
// be written, so that no save is silently lost.
void SayWhichFilesCannotBeWritten(bool log_kept);

// AppFolder() + "Kestrova.log" and AppFolder() + "Kestrova.ini".
std::string LogPath();
std::string SettingsPath();

// `folder` ending in a path separator: one is added when it has none, so a
// drive root such as D:\ keeps its single backslash.
std::string WithTrailingSeparator(std::string folder);

}  // namespace kestrova
