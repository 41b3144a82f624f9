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

TEST(CommandLineImportTest, ArgumentsItDoesNotTake) {
  FakePlatform platform;
  SetPlatformForTesting(&platform);
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--import-boots", "--journal-directory"}, ": --journal-directory needs a folder\n"},
      {{"--import-boots", "--journal-directory="}, "--journal-directory takes one folder.\n"},
      {{"--import-boots", "--journal-directory", "a", "--journal-directory=b"},
       "--journal-directory takes one folder.\n"},
      {{"--import-boots", "/i"}, "--import-boots does not take \"/i\".\n"},
      {{"--import-boots", "--autostart", "on"}, "--import-boots does not take \"--autostart\".\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::string out, err;
    EXPECT_EQ(RunCommandLineAction(c.arguments, out, err), 2);
    // A mistake the line makes is named after the program's name; the
    // import's own complaints stand first.
    const size_t at = err.find(c.says);
    EXPECT_TRUE(at == 0 || (c.says[0] == ':' && at != std::string::npos)) << err;
  }
  EXPECT_EQ(platform.replace_calls, 0);
  SetPlatformForTesting(nullptr);
}

}  // namespace
}  // namespace kestrova
