// A whole program run without a screen: a temporary program folder, a
// clock and tick counter that stand still until moved, the headless
// backend, and an end of the process that throws back into the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "clock/Time_Functions.h"
#include "files/settings_file.h"
#include "gui/gui.h"
#include "gui/headless_backend.h"
#include "platform/platform.h"
#include "stats/frmStats.h"
#include "stats/stats.h"
#include "support/fake_platform.h"
#include "support/process_state.h"
#include "support/temp_folder.h"
#include "ui/Utilities.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"

namespace kestrova::main_window_test {

// What the process ender throws, in place of ending the test program.
struct ProcessEnded {
  int code;
};

// Each test gets a fresh program folder and a process that has not started.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    platform_.tick_ms = 3'600'000;  // an hour after boot
    platform_.executable_folder = folder_.folder();
    platform_.user_data_folder = (folder_.path() / "user" / "").string();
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
  }

  // Forgets every window and all process-wide state; the files stay.
  void NewProcess() {
    frmOptions::Unload();
    frmStats::Unload();
    frmMain::Unload();
    ResetProcessStateForTesting();
    ResetExitRoutineForTesting();
    ResumeWritingFilesForTesting();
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

  std::filesystem::path SettingsFile() const { return folder_.path() / "Kestrova.ini"; }
  std::filesystem::path LogFile() const { return folder_.path() / "Kestrova.log"; }

  void WriteSettings(std::string_view text) { WriteBytes(SettingsFile(), text); }
  void WriteSettings(const SettingsValues& values) { WriteSettings(SettingsText(values)); }
  // The settings file with `values`, cut after its first `lines` lines.
  static std::string SettingsLines(const SettingsValues& values, int lines) {
    const std::string text = SettingsText(values);
    size_t end = 0;
    for (int line = 0; line < lines; ++line) end = text.find('\n', end) + 1;
    return text.substr(0, end);
  }
  SettingsValues SavedSettings() const { return ReadSettingsFile(SettingsFile().string()).values; }

  TempFolder folder_;
  FakePlatform platform_;
  gui::HeadlessBackend backend_;
};

}  // namespace kestrova::main_window_test
