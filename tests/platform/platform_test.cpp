#include "platform/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#ifdef __linux__
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#endif

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // a Windows macro, not our platform's call
#endif

#include "platform/paths.h"
#include "support/narrow_text.h"
#include "support/temp_folder.h"
#include "version.h"

namespace kestrova {
namespace {

#ifdef _WIN32
constexpr char kTestProgram[] = "core_tests.exe";
#else
constexpr char kTestProgram[] = "core_tests";
#endif

// Opens by the narrow path, as the file code does, and closes before
// returning: Windows will not delete or replace a file that is still open.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  return read.str();
}

class PlatformFileTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return folder_.path().string() + kPathSeparator + name;
  }
  size_t FileCount() const {
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(folder_.path()), {}));
  }

  TempFolder folder_;
};

TEST(PlatformTest, ExecutableFolderIsTheAbsoluteFolderOfTheProgram) {
  std::string folder = CurrentPlatform().ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), kPathSeparator) << folder;
  EXPECT_FALSE(folder.size() >= 2 && folder[folder.size() - 2] == kPathSeparator) << folder;
  EXPECT_TRUE(std::filesystem::path(folder).is_absolute()) << folder;
  // Tests run from elsewhere under Wine, which catches the current folder
  // being taken for the program's.
  EXPECT_TRUE(std::filesystem::exists(folder + kTestProgram)) << folder;
}

TEST(PlatformTest, UserDataFoldersAreThePrograms) {
  const std::vector<std::string> folders = CurrentPlatform().UserDataFolders();
  ASSERT_FALSE(folders.empty());
  const std::string ending = kPathSeparator + std::string(kAppTitle) + kPathSeparator;
  for (const std::string& folder : folders) {
    ASSERT_GT(folder.size(), ending.size()) << folder;
    EXPECT_EQ(folder.substr(folder.size() - ending.size()), ending);
  }
#ifdef _WIN32
  // The per-user local application data folder exists in every profile.
  const std::string& folder = folders.front();
  EXPECT_TRUE(std::filesystem::is_directory(folder.substr(0, folder.size() - ending.size() + 1)))
      << folder;
#endif
}

#ifdef __linux__
// Sets an environment variable for one scope, or unsets it (null).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    had_ = old != nullptr;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(PlatformTest, UserDataFoldersFollowTheEnvironmentThenThePasswordDatabase) {
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string own = std::string(user->pw_dir) + "/.local/share/Kestrova/";
  const struct {
    const char* name;
    const char* data_home;
    const char* home;
    std::vector<std::string> expected;
  } cases[] = {
      {"both set", "/data", "/home/x", {"/data/Kestrova/", "/home/x/.local/share/Kestrova/", own}},
      {"a relative data home is ignored",
       "rel",
       "/home/x/",
       {"/home/x/.local/share/Kestrova/", own}},
      {"nothing set", nullptr, nullptr, {own}},
      {"an empty home", "", "", {own}},
  };
  for (const auto& c : cases) {
    ScopedVariable data_home("XDG_DATA_HOME", c.data_home);
    ScopedVariable home("HOME", c.home);
    std::vector<std::string> expected = c.expected;
    // The password database's home may be the one $HOME names.
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(CurrentPlatform().UserDataFolders(), expected) << c.name;
  }
}
#endif

TEST(PlatformTest, LocalNowAgreesWithTheRuntimesLocalTime) {
  std::time_t before = std::time(nullptr);
  CivilTime now = CurrentPlatform().LocalNow();
  std::time_t after = std::time(nullptr);
  auto civil = [](std::time_t t) {
    std::tm tm = *std::localtime(&t);
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
  };
  EXPECT_TRUE(now == civil(before) || now == civil(after))
      << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":" << now.minute
      << ":" << now.second;
}

TEST(PlatformTest, DateAndTimeFormatsGiveTheFieldsAsPlainText) {
  // Day, minute and second are distinct and above 12, so the user's pattern
  // can neither name nor confuse them.
  CivilTime time{2024, 11, 27, 13, 45, 56};
  std::string date = CurrentPlatform().FormatShortDate(time);
  std::string clock = CurrentPlatform().FormatLongTime(time);
  EXPECT_EQ(date.find('\0'), std::string::npos);
  EXPECT_EQ(clock.find('\0'), std::string::npos);
  EXPECT_NE(date.find("27"), std::string::npos) << date;
  EXPECT_NE(date.find("24"), std::string::npos) << date;
  EXPECT_NE(clock.find("45"), std::string::npos) << clock;
  EXPECT_NE(clock.find("56"), std::string::npos) << clock;
}

TEST_F(PlatformFileTest, ReplaceFileSwapsWholeContentsAndLeavesNoTemporary) {
  std::string path = PathOf("file.ini");
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "old contents\r\n"));
  // Over an existing file: plain rename refuses this on Windows.
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "new\r\n"));
  EXPECT_EQ(ReadWhole(path), "new\r\n");
  EXPECT_EQ(FileCount(), 1u);

  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, ""));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ReadWhole(path), "");

  EXPECT_FALSE(CurrentPlatform().ReplaceFile(PathOf("no-such-folder") + kPathSeparator + "x", "x"));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PlatformFileTest, ReplaceFileTakesTheSameNarrowPathsAsTheFileCode) {
  // A name beyond ASCII, in the code page the C runtime opens narrow paths with.
  const std::string name = CafeInNarrowText();
  if (name.empty()) GTEST_SKIP() << "the narrow code page has no form for this name";
  std::string path = PathOf(name + " log.ini");
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "x\r\n"));
  EXPECT_EQ(ReadWhole(path), "x\r\n");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PlatformFileTest, ReplaceFileOverAFileHeldOpenKeepsOneWholeVersion) {
  // Windows refuses to replace a file another reader holds open: the call
  // must then fail cleanly. Elsewhere it succeeds. Either way one whole
  // version remains, and no temporary.
  std::string path = PathOf("held.log");
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "old\r\n"));
  std::ifstream reader(path, std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  bool replaced = CurrentPlatform().ReplaceFile(path, "new\r\n");
  reader.close();
  EXPECT_EQ(ReadWhole(path), replaced ? "new\r\n" : "old\r\n");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(PlatformFileTest, WhileTheFilesAreOnlyReadNoneIsWrittenOrRemoved) {
  const std::string path = PathOf("Kestrova.log");
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "kept\r\n"));
  StopWritingFiles();
  Platform& platform = CurrentPlatform();
  const bool wrote = platform.ReplaceFile(path, "new\r\n") ||
                     platform.OverwriteFileAt(path, 0, "K") || platform.WriteFileTail(path, 6, "x");
  const bool removed = platform.RemoveFile(path);
  // Reading goes on.
  const bool read = platform.TypeOfPath(path) == PathType::kFile && platform.OpenForReading(path);
  ResumeWritingFilesForTesting();
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(read);
  EXPECT_EQ(ReadWhole(path), "kept\r\n");
  EXPECT_TRUE(CurrentPlatform().RemoveFile(path));
  EXPECT_EQ(FileCount(), 0u);
}

#ifdef _WIN32
// Windows only: on Linux the claim is also made per user, and holding it
// here could refuse the start of the end-to-end tests' real program.
TEST_F(PlatformFileTest, ClaimSingleInstanceRefusesAnyLaterClaim) {
  // Granted unless a real copy is running.
  CurrentPlatform().ClaimSingleInstance(folder_.folder());
  EXPECT_EQ(CurrentPlatform().ClaimSingleInstance(folder_.folder()), ClaimResult::kRunning);
  EXPECT_EQ(CurrentPlatform().ClaimSingleInstance(PathOf("other")), ClaimResult::kRunning);
}
#endif

#ifdef __linux__
// A stand-in for the desktop's opener, first on PATH, records how it was
// started: one argument as given, no shell between, and the user's own
// environment.
class OpenerTest : public PlatformFileTest {
 protected:
  void SetUp() override {
    const std::string opener = PathOf("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\n"
                             "env > \"$0.t\" && mv \"$0.t\" \"$0.env\"\n"
                             "printf '%s\\n' \"$#\" \"$1\" > \"$0.t\" && mv \"$0.t\" \"$0.args\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", (folder_.path().string() + ":" + saved_path_).c_str(), 1);
    setenv("XCOMPOSEFILE", "/dev/null", 1);
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("XCOMPOSEFILE");
  }
  // What the opener wrote; it moves each file into place whole.
  std::string WaitFor(const std::string& name) {
    const std::string path = PathOf("xdg-open." + name);
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadWhole(path);
  }

  std::string saved_path_;
};

TEST_F(OpenerTest, TargetIsOneArgumentWithNoShellAndTheUsersEnvironment) {
  const std::string target = PathOf("my log; rm -rf $HOME `x` & \"q\".log");
  ASSERT_GT(CurrentPlatform().StartTextViewer(target), 0);
  EXPECT_EQ(WaitFor("args"), "1\n" + target + "\n");
  const std::string environment = WaitFor("env");
  EXPECT_NE(environment.find("PATH="), std::string::npos);
  EXPECT_EQ(environment.find("XCOMPOSEFILE"), std::string::npos);

  std::filesystem::remove(PathOf("xdg-open.args"));
  EXPECT_GT(CurrentPlatform().OpenLocation("https://example.org/?a=1&b=2"), 32);
  EXPECT_EQ(WaitFor("args"), "1\nhttps://example.org/?a=1&b=2\n");
}
#endif

}  // namespace
}  // namespace kestrova
