// Real files in a temporary program folder, on a platform whose clock and
// tick counter stand still until moved.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "clock/Time_Functions.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

namespace kestrova {

// Installs a FakePlatform on a temporary program folder, with the uptime
// trackers of a freshly started program.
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
  static void NewProcess() { ResetProcessStateForTesting(); }

  std::string PathOf(const char* name) const { return (folder_.path() / name).string(); }

  TempFolder folder_;
  FakePlatform platform_;
};

}  // namespace kestrova
