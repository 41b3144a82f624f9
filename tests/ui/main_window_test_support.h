// A whole program run without a screen: a temporary program folder, a
// clock and tick counter that stand still until moved, the headless
// backend, and an end of the process that throws back into the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "clock/Time_Functions.h"
#include "gui/gui.h"
#include "gui/headless_backend.h"
#include "platform/platform.h"
#include "stats/frmStats.h"
#include "stats/stats.h"
#include "ui/Utilities.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"

namespace kestrova::main_window_test {

// What the process ender throws, in place of ending the test program.
struct ProcessEnded {
  int code;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class FakePlatform : public PlatformWrapper {
 public:
  FakePlatform() : PlatformWrapper(SystemPlatform()) {}

  int64_t TickMilliseconds() override { return tick_ms; }
  CivilTime LocalNow() override { return now; }
  std::string FormatShortDate(const CivilTime& t) override {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
  }
  std::string FormatLongTime(const CivilTime& t) override {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
  }
  std::string ExecutableFolder() override { return executable_folder; }
  std::string UserDataFolder() override { return user_data_folder; }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    ++replace_calls;
    return target_.ReplaceFile(path, contents);
  }
  int64_t StartTextViewer(const std::string&) override { return 0; }
  int32_t OpenLocation(const std::string&) override { return 0; }
  bool ClaimSingleInstance() override { return claim_single_instance; }

  int64_t tick_ms = 3'600'000;  // an hour after boot
  CivilTime now{2024, 3, 10, 12, 0, 0};
  std::string executable_folder;
  std::string user_data_folder;
  bool claim_single_instance = true;
  int replace_calls = 0;
};

// Each test gets a fresh program folder and a process that has not started.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("kestrova_ui_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    platform_.executable_folder = (folder_ / "").string();
    platform_.user_data_folder = (folder_ / "user" / "").string();
    SetPlatformForTesting(&platform_);
    gui::SetBackend(&backend_);
    SetProcessEnder([](int code) { throw ProcessEnded{code}; });
    NewProcess();
  }

  ~MainWindowTest() override {
    NewProcess();
    SetProcessEnder(nullptr);
    gui::SetBackend(nullptr);
    SetPlatformForTesting(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  // Forgets every window and all process-wide state; the files stay.
  void NewProcess() {
    frmOptions::Unload();
    frmStats::Unload();
    frmMain::Unload();
    DisplayTracker = {};
    StartTracker = {};
    ReportDays = {0, 0};
    ResetExitRoutineForTesting();
    SetArgumentText("");
    backend_.Clear();
  }

  // The program's entry: the main display's creation runs start-up.
  frmMain& Start(const std::string& arguments = "") {
    SetArgumentText(arguments);
    return frmMain::Get();
  }

  // Runs the exit routine; true when it ended the process.
  bool Exit() {
    try {
      subExitProgram();
    } catch (const ProcessEnded&) {
      return true;
    }
    return false;
  }

  std::filesystem::path SettingsFile() const { return folder_ / "Kestrova.ini"; }
  std::filesystem::path LogFile() const { return folder_ / "Kestrova.log"; }

  void WriteSettings(std::string_view text) { WriteBytes(SettingsFile(), text); }

  std::filesystem::path folder_;
  FakePlatform platform_;
  gui::HeadlessBackend backend_;
};

}  // namespace kestrova::main_window_test
