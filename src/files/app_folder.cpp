// Where the program keeps its two files: beside the executable, or, when
// that folder is not writable (an installation for all users), in the
// user's own data folder, so that settings and log are never silently lost.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

#include "files/File_Functions.h"
#include "platform/platform.h"

namespace kestrova {
namespace {

constexpr char kTitle[] = "Kestrova";

#ifdef _WIN32
constexpr char kSeparator = '\\';
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
#else
constexpr char kSeparator = '/';
bool IsSeparator(char c) { return c == '/'; }
#endif

// Whether a file can be created in `folder`, found out by creating one: the
// permission bits do not tell (an administrator, a read-only mount, access
// lists, a folder that is gone).
bool CanCreateFileIn(const std::string& folder) {
  // A name no one else uses; time and address vary even where random_device does not.
  std::random_device device;
  const uint64_t salt =
      device() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      reinterpret_cast<uintptr_t>(&folder);
  const std::string probe = folder + kTitle + "-probe-" + std::to_string(salt % 1000000007u);
  bool created;
  {
    std::ofstream file(probe, std::ios::binary);
    created = file.is_open();
  }
  std::error_code error;
  if (created) std::filesystem::remove(probe, error);
  return created;
}

std::string DecideFolder(const std::string& executable_folder) {
  if (CanCreateFileIn(executable_folder)) return executable_folder;
  const std::string user_data = CurrentPlatform().UserDataFolder();
  if (user_data.empty()) return executable_folder;  // the system has none
  const std::string user_folder = WithTrailingSeparator(user_data);
  std::error_code error;
  std::filesystem::create_directories(user_folder, error);
  if (std::filesystem::is_directory(user_folder, error)) return user_folder;
  // Nowhere to write: the executable's folder at least lets the files be read.
  return executable_folder;
}

}  // namespace

std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty()) folder = ".";  // the current folder, never the root
  if (!IsSeparator(folder.back())) folder += kSeparator;
  return folder;
}

std::string AppFolder() {
  // Decided once per process, so both files stay in one place for the whole
  // run; a different executable folder (a test's fake) is decided anew.
  static std::mutex mutex;
  static std::string decided_for;
  static std::string decided;
  const std::string executable_folder = WithTrailingSeparator(CurrentPlatform().ExecutableFolder());
  std::lock_guard<std::mutex> lock(mutex);
  if (decided.empty() || executable_folder != decided_for) {
    decided = DecideFolder(executable_folder);
    decided_for = executable_folder;
  }
  return decided;
}

std::string LogPath() { return AppFolder() + kTitle + ".log"; }

std::string SettingsPath() { return AppFolder() + kTitle + ".ini"; }

}  // namespace kestrova
