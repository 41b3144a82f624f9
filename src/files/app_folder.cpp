// Where the program keeps its two files: beside the executable, or, when
// that folder is not writable (an installation for all users) and holds no
// writable files of ours, in the user's own data folder, so that settings
// and log are never silently lost.

#include "files/app_folder.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "files/file_system.h"
#include "files/file_text.h"
#include "i18n/translate.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "version.h"

namespace kestrova {
namespace {

// True when both files are in `folder` and each can be written: a user who
// keeps them in a program folder that takes no new files still has them used.
bool HoldsWritableFiles(const std::string& folder) {
  for (const char* extension : {".ini", ".log"}) {
    const std::string path = folder + kAppTitle + extension;
    if (!IsRegularFile(path)) return false;
    // Opened for writing without creating or truncating anything.
    if (!CanOpenForUpdate(path)) return false;
  }
  return true;
}

// The program folder whose files a new per-user folder is to start with,
// once the claim on that folder is held; empty when there is none.
std::string g_seed_from;
bool g_no_folder = false;  // no folder can be written, as already said

// A new per-user folder starts with the files the program folder holds, so
// the history and settings a user had are not left behind. Only under the
// claim on `user_folder`: an import, or another start, would otherwise write
// the same files at the same time.
void SeedFrom(const std::string& program_folder, const std::string& user_folder) {
  for (const char* extension : {".ini", ".log"}) {
    if (PathExists(user_folder + kAppTitle + extension)) return;
  }
  // The log's companion goes with it: the figures it holds belong to the log's boots.
  for (const char* extension : {".ini", ".log", ".bootinfo"}) {
    std::string text;
    if (ReadWholeFile(program_folder + kAppTitle + extension, text) == FileRead::kRead) {
      CurrentPlatform().ReplaceFile(user_folder + kAppTitle + extension, text);
    }
  }
}

std::string DecideFolder(const std::string& executable_folder) {
  g_seed_from.clear();
  g_no_folder = false;
  if (CanCreateFileIn(executable_folder) || HoldsWritableFiles(executable_folder)) {
    return executable_folder;
  }
  for (const std::string& candidate : CurrentPlatform().UserDataFolders()) {
    const std::string folder = WithTrailingSeparator(candidate);
    if (CreateFolders(folder) && CanCreateFileIn(folder)) {
      g_seed_from = executable_folder;
      return folder;
    }
  }
  // TRANSLATORS: said on the terminal at start; {title} is the program's name.
  std::fprintf(stderr, "%s\n",
               Fill(Tr("{title}: no folder can be written, so settings and log will not be saved"),
                    {{"title", kAppTitle}})
                   .c_str());
  g_no_folder = true;
  // The executable's folder at least lets the files be read.
  return executable_folder;
}

// Guards the folder decided and what is left to do for it.
std::mutex g_mutex;

}  // namespace

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty()) return {'.', kPathSeparator};  // the current folder, never the root
  if (!IsPathSeparator(folder.back())) folder += kPathSeparator;
  return folder;
}

std::string AppFolder() {
  // Decided once per process, so both files stay in one place for the whole
  // run; a different executable folder (a test's fake) is decided anew.
  static std::string decided_for;
  static std::string decided;
  const std::string executable_folder = WithTrailingSeparator(CurrentPlatform().ExecutableFolder());
  std::lock_guard<std::mutex> lock(g_mutex);
  if (decided.empty() || executable_folder != decided_for) {
    decided = DecideFolder(executable_folder);
    decided_for = executable_folder;
  }
  return decided;
}

bool ClaimAppFolder() {
  const std::string folder = AppFolder();
  switch (CurrentPlatform().ClaimSingleInstance(folder)) {
    case ClaimResult::kRunning:
      return false;
    case ClaimResult::kCannotTrust:
      // Another user's copy may be writing these very files: writing them
      // too would mix two sessions' records, so this copy only reads them.
      // TRANSLATORS: said on the terminal at start; {folder} is a folder's path.
      std::fprintf(stderr, "%s\n",
                   Fill(Tr("{title}: another copy may be writing the files in {folder} (their lock "
                           "cannot be taken or trusted by this user), so settings and log will "
                           "not be saved"),
                        {{"title", kAppTitle}, {"folder", folder}})
                       .c_str());
      StopWritingFiles();
      return true;
    case ClaimResult::kClaimed:
      break;
  }
  std::string seed_from;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    seed_from.swap(g_seed_from);
  }
  if (!seed_from.empty()) SeedFrom(seed_from, folder);
  return true;
}

void SayWhichFilesCannotBeWritten(bool log_kept) {
  static bool said = false;
  const std::string folder = AppFolder();
  if (said || g_no_folder || FilesAreReadOnly()) return;
  for (const std::string& path : {SettingsPath(), LogPath()}) {
    if (path == LogPath() && !log_kept) continue;
    if (PathExists(path) && !CanOpenForUpdate(path)) {
      // TRANSLATORS: said on the terminal at start; {file} is the settings
      // file's or the log's path.
      std::fprintf(stderr, "%s\n",
                   Fill(Tr("{title}: {file} cannot be written, so it will not be saved"),
                        {{"title", kAppTitle}, {"file", path}})
                       .c_str());
      said = true;
    }
  }
}

std::string LogPath() { return AppFolder() + kAppTitle + ".log"; }

std::string SettingsPath() { return AppFolder() + kAppTitle + ".ini"; }

}  // namespace kestrova
