// The switches that do their job and end the program before any window.

#include "ui/command_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

struct Outcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Outcome RunLine(const std::vector<std::string>& arguments) {
  Outcome outcome;
  outcome.status = RunCommandLineAction(arguments, outcome.out, outcome.err);
  return outcome;
}

// Answers every desktop-start request with `works`, and counts them.
class StartPlatform : public PlatformWrapper {
 public:
  StartPlatform() : PlatformWrapper(SystemPlatform()) { SetPlatformForTesting(this); }
  ~StartPlatform() override { SetPlatformForTesting(nullptr); }

  bool SetStartWithDesktop(bool on) override {
    requests.push_back(on);
    return works;
  }

  bool works = true;
  std::vector<bool> requests;
};

TEST(CommandLineTest, EachLineEndsOrStartsTheProgramAsItAsks) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<int> status;
    bool usage_on_err;
    std::string out_starts;
    std::vector<bool> requests;
  };
  const Case cases[] = {
      // Not ours: the start-up routine looks for "/i".
      {{}, std::nullopt, false, "", {}},
      {{"/i"}, std::nullopt, false, "", {}},
      {{"x/iy", "-v", "word"}, std::nullopt, false, "", {}},
      // --help and --version win over anything else on the line, at once.
      {{"--version"}, 0, false, "Kestrova 1.4.2\n", {}},
      {{"/i", "--help"}, 0, false, "Usage: ", {}},
      {{"--autostart", "on", "--version"}, 0, false, "Kestrova 1.4.2\n", {}},
      {{"--bogus", "--help"}, 0, false, "Usage: ", {}},
      // The desktop start, both spellings.
      {{"--autostart", "on"}, 0, false, "Kestrova now starts with the desktop.\n", {true}},
      {{"/i", "--autostart=off"}, 0, false, "Kestrova no longer starts", {false}},
      // Mistakes: the usage on stderr, status 2, nothing done.
      {{"--bogus"}, 2, true, "", {}},
      {{"--"}, 2, true, "", {}},
      {{"--Version"}, 2, true, "", {}},
      {{"--help=yes"}, 2, true, "", {}},
      {{"--autostart"}, 2, true, "", {}},
      {{"--autostart", "yes"}, 2, true, "", {}},
      {{"--autostart", "on", "--bogus"}, 2, true, "", {}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += "[" + argument + "] ";
    SCOPED_TRACE(line);
    StartPlatform platform;
    const Outcome outcome = RunLine(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out.rfind(c.out_starts, 0), 0u) << outcome.out;
    if (c.out_starts.empty()) {
      EXPECT_EQ(outcome.out, "");
    }
    if (c.usage_on_err) {
      EXPECT_EQ(outcome.err, UsageText());
    } else {
      EXPECT_EQ(outcome.err, "");
    }
    EXPECT_EQ(platform.requests, c.requests);
  }
}

TEST(CommandLineTest, UsageNamesEverySwitch) {
  const std::string usage = UsageText();
  for (const char* name : {"/i", "--autostart on|off", "--help", "--version"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

TEST(CommandLineTest, AFailedDesktopStartChangeIsReported) {
  StartPlatform platform;
  platform.works = false;
  const Outcome outcome = RunLine({"--autostart", "off"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err, "");
}

#ifndef _WIN32

// Sets an environment variable for the test's life, or unsets it (null).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string ThisExecutable() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST(CommandLineTest, AutostartWritesAndRemovesTheDesktopsEntry) {
  TempFolder temp;
  const std::filesystem::path home = temp.path() / "home";
  const std::filesystem::path config = temp.path() / "config";
  struct Case {
    const char* what;
    const char* xdg_config_home;  // null: unset
    std::filesystem::path entry;
  };
  const std::string config_text = config.string();
  const Case cases[] = {
      {"unset", nullptr, home / ".config/autostart/kestrova.desktop"},
      {"absolute", config_text.c_str(), config / "autostart/kestrova.desktop"},
      {"relative: ignored", "config", home / ".config/autostart/kestrova.desktop"},
      {"empty: ignored", "", home / ".config/autostart/kestrova.desktop"},
  };
  ScopedEnv home_env("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv config_env("XDG_CONFIG_HOME", c.xdg_config_home);
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(config);

    ASSERT_EQ(RunLine({"--autostart", "on"}).status, 0);
    const std::string entry = ReadBytes(c.entry);
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    for (const std::string line : {"Type=Application\n", "Name=Kestrova\n"}) {
      EXPECT_NE(entry.find(line), std::string::npos) << line;
    }
    // The test's own executable, which has no blank in its path here.
    EXPECT_NE(entry.find("\nExec=" + ThisExecutable() + "\n"), std::string::npos) << entry;

    // On again changes nothing; off removes it, and off again is no fault.
    ASSERT_EQ(RunLine({"--autostart", "on"}).status, 0);
    EXPECT_EQ(ReadBytes(c.entry), entry);
    ASSERT_EQ(RunLine({"--autostart", "off"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(c.entry));
    EXPECT_EQ(RunLine({"--autostart", "off"}).status, 0);
  }
}

TEST(CommandLineTest, AutostartFailsWhenTheFolderCannotBeMade) {
  TempFolder temp;
  // A file where the configuration folder should be.
  WriteBytes(temp.path() / "config", "");
  ScopedEnv config_env("XDG_CONFIG_HOME", (temp.path() / "config").c_str());
  EXPECT_EQ(RunLine({"--autostart", "on"}).status, 1);
}

#endif  // !_WIN32

}  // namespace
}  // namespace kestrova
