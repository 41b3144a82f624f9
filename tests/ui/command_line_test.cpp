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

// The name the program calls itself in its messages.
#ifdef _WIN32
constexpr char kName[] = "Kestrova";
#else
constexpr char kName[] = "kestrova";
#endif

// What it starts with, as each system's users call it.
#ifdef _WIN32
const std::string kStartsWith = "with Windows";
#else
const std::string kStartsWith = "with the desktop";
#endif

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
    const char* mistake;  // null: nothing on stderr; else its line before the usage
    std::string out_starts;
    std::vector<bool> requests;
  };
  const Case cases[] = {
      // Not ours: the start-up routine looks for "/i".
      {{}, std::nullopt, nullptr, "", {}},
      {{"/i"}, std::nullopt, nullptr, "", {}},
      {{"/I"}, std::nullopt, nullptr, "", {}},
      {{"/I", "/i"}, std::nullopt, nullptr, "", {}},
      // --help (or -h) and --version win over anything else on the line, at once.
      {{"--version"}, 0, nullptr, "Kestrova 1.4.2\n", {}},
      {{"/i", "--help"}, 0, nullptr, "Usage: ", {}},
      {{"-h"}, 0, nullptr, "Usage: ", {}},
      {{"--autostart", "on", "--version"}, 0, nullptr, "Kestrova 1.4.2\n", {}},
      {{"--bogus", "--help"}, 0, nullptr, "Usage: ", {}},
      {{"--bogus", "-h"}, 0, nullptr, "Usage: ", {}},
      // The desktop start, both spellings.
      {{"--autostart", "on"}, 0, nullptr, "Kestrova now starts " + kStartsWith + ".\n", {true}},
      {{"/i", "--autostart=off"},
       0,
       nullptr,
       "Kestrova no longer starts " + kStartsWith + ".\n",
       {false}},
      // Mistakes: the mistake named, then the usage, on stderr; status 2, nothing done.
      {{"--bogus"}, 2, "unknown option --bogus", "", {}},
      {{"--"}, 2, "unknown option --", "", {}},
      {{"--Version"}, 2, "unknown option --Version", "", {}},
      {{"--x=1"}, 2, "unknown option --x", "", {}},
      {{"--help=yes"}, 2, "option --help takes no value", "", {}},
      {{"--autostart"}, 2, "option --autostart needs a value", "", {}},
      {{"--autostart", "yes"}, 2, "--autostart takes on or off", "", {}},
      {{"--autostart", "on", "--bogus"}, 2, "unknown option --bogus", "", {}},
      {{"--dry-run"}, 2, "--dry-run goes with --import-boots", "", {}},
      {{"--json"}, 2, "--json goes with --stats or --boots", "", {}},
      {{"--log", "x.log", "--autostart", "on"}, 2, "--log goes with --stats or --boots", "", {}},
      {{"--stats", "--json", "--csv"}, 2, "--json and --csv do not go together", "", {}},
      {{"--boots", "--csv", "--json"}, 2, "--json and --csv do not go together", "", {}},
      {{"--boots", "--log"}, 2, "option --log needs a value", "", {}},
      {{"--boots", "--stats"}, 2, "--stats and --boots do not go together", "", {}},
      {{"--boots", "x"}, 2, "unexpected argument \"x\"", "", {}},
      {{"--stats", "--log="}, 2, "option --log needs a file", "", {}},
      // Any other word, alone or beside the switch or a job, is a mistake too.
      {{"-x"}, 2, "unknown option -x", "", {}},
      {{"-"}, 2, "unknown option -", "", {}},
      {{"foo", "bar"}, 2, "unexpected argument \"foo\"", "", {}},
      {{"/i", "x/iy"}, 2, "unexpected argument \"x/iy\"", "", {}},
      {{"/ I"}, 2, "unexpected argument \"/ I\"", "", {}},
      {{"--autostart", "on", "word"}, 2, "unexpected argument \"word\"", "", {}},
      {{"--stats", "-v"}, 2, "unknown option -v", "", {}},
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
    if (c.mistake != nullptr) {
      EXPECT_EQ(outcome.err, std::string(kName) + ": " + c.mistake + "\n\n" + UsageText());
    } else {
      EXPECT_EQ(outcome.err, "");
    }
    EXPECT_EQ(platform.requests, c.requests);
  }
}

TEST(CommandLineTest, UsageNamesEverySwitch) {
  const std::string usage = UsageText();
  for (const char* name : {"/i", "--autostart on|off", "-h, --help", "--version", "--import-boots",
                           "--dry-run", "--stats [--json | --csv] [--log FILE]"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  // Journal files are Linux's alone; autostart names what the user knows it by.
#ifdef _WIN32
  EXPECT_EQ(usage.find("--journal-directory"), std::string::npos);
  EXPECT_NE(usage.find("start with Windows from now on"), std::string::npos);
#else
  EXPECT_NE(usage.find("--journal-directory DIR"), std::string::npos);
  EXPECT_NE(usage.find("start with the desktop from now on"), std::string::npos);
#endif
}

TEST(CommandLineTest, AFailedDesktopStartChangeIsReported) {
  StartPlatform platform;
  platform.works = false;
  const Outcome outcome = RunLine({"--autostart", "off"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "Kestrova: the entry that starts it " + kStartsWith + " could not be removed.\n");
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
