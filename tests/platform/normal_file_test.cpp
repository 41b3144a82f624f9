// What counts as the log file for Show Stats: an ordinary file only.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace kestrova {
namespace {

class NormalFileTest : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& name) {
    const std::string path = (folder_.path() / name).string();
    WriteBytes(path, "x");
    return path;
  }

  TempFolder folder_;
};

TEST_F(NormalFileTest, OnlyAnOrdinaryFileCounts) {
  EXPECT_TRUE(CurrentPlatform().IsNormalFile(MakeFile("Kestrova.log")));
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_.path() / "missing.log").string()));
  std::filesystem::create_directory(folder_.path() / "folder.log");
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_.path() / "folder.log").string()));
  EXPECT_FALSE(CurrentPlatform().IsNormalFile(""));
}

#ifdef _WIN32
TEST_F(NormalFileTest, HiddenAndSystemFilesDoNotCount) {
  for (DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    const std::string path = MakeFile("marked.log");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attribute));
    EXPECT_FALSE(CurrentPlatform().IsNormalFile(path)) << attribute;
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(CurrentPlatform().IsNormalFile(path)) << "read-only";
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(path);
  }
}
#else
TEST_F(NormalFileTest, ALinkCountsByWhatItPointsTo) {
  const std::string target = MakeFile("real.log");
  std::filesystem::create_symlink(target, folder_.path() / "Kestrova.log");
  EXPECT_TRUE(CurrentPlatform().IsNormalFile((folder_.path() / "Kestrova.log").string()));
  std::filesystem::create_symlink(folder_.path() / "gone.log", folder_.path() / "dangling.log");
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_.path() / "dangling.log").string()));
  EXPECT_FALSE(CurrentPlatform().IsNormalFile("/dev/null"));
}
#endif

}  // namespace
}  // namespace kestrova
