// Real files in a temporary folder, and a platform whose program folder is
// that folder and whose clock and tick counter stand still until moved.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "clock/Time_Functions.h"
#include "platform/platform.h"

namespace kestrova {

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            (std::string("kestrova_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the platform gives folders: ending in the separator.
  std::string folder() const { return (path_ / "").string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Folders, clock and tick counter under the test's control; files are real.
class FakeFilesPlatform : public PlatformWrapper {
 public:
  FakeFilesPlatform() : PlatformWrapper(SystemPlatform()) {}

  int64_t TickMilliseconds() override { return tick_ms; }
  CivilTime LocalNow() override { return now; }
  std::string ExecutableFolder() override { return executable_folder; }
  std::string UserDataFolder() override { return user_data_folder; }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    ++replace_calls;
    return fail_replace ? false : target_.ReplaceFile(path, contents);
  }
  int64_t StartTextViewer(const std::string& path) override {
    viewed = path;
    return viewer_result;
  }

  int64_t tick_ms = 0;
  CivilTime now{2024, 3, 10, 12, 0, 0};
  std::string executable_folder;
  std::string user_data_folder;
  bool fail_replace = false;
  int replace_calls = 0;
  std::string viewed;
  int64_t viewer_result = 4242;
};

// Installs a FakeFilesPlatform on a temporary program folder, with the
// uptime trackers of a freshly started program.
class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    platform_.executable_folder = folder_.folder();
    platform_.user_data_folder = (folder_.path() / "user" / "Kestrova" / "").string();
    SetPlatformForTesting(&platform_);
    NewProcess();
  }
  void TearDown() override {
    SetPlatformForTesting(nullptr);
    NewProcess();
  }

  // The program starts anew: its trackers begin at zero.
  static void NewProcess() {
    DisplayTracker = {};
    StartTracker = {};
  }

  std::string PathOf(const char* name) const { return (folder_.path() / name).string(); }

  TempFolder folder_;
  FakeFilesPlatform platform_;
};

}  // namespace kestrova
