// The import is reachable from the command line, which every system's entry
// point runs before any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "ui/command_line.h"

namespace kestrova {
namespace {

TEST(CommandLineImportTest, TheSwitchReachesTheImportAndItsOptionsNeedIt) {
  FakePlatform platform;
  platform.claim_single_instance = false;  // another copy runs: the import stops at once
  SetPlatformForTesting(&platform);
  std::string out, err;
  EXPECT_EQ(RunCommandLineAction({"--import-boots"}, out, err), 1);
  EXPECT_EQ(err.rfind("Kestrova is running", 0), 0u) << err;

  // Without --import-boots its options are unknown switches.
  for (const char* option : {"--dry-run", "--journal-directory"}) {
    std::string option_out, option_err;
    EXPECT_EQ(RunCommandLineAction({option}, option_out, option_err), 2) << option;
  }
#ifdef _WIN32
  EXPECT_NE(UsageText().find("--import-boots [--dry-run]"), std::string::npos);
#else
  EXPECT_NE(UsageText().find("--import-boots [--journal-directory DIR] [--dry-run]"),
            std::string::npos);
#endif
  EXPECT_EQ(platform.replace_calls, 0);
  SetPlatformForTesting(nullptr);
}

}  // namespace
}  // namespace kestrova
