// What counts as the log file for Show Stats: an ordinary file only.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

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
  NormalFileTest() : folder_(std::filesystem::temp_directory_path() / "kestrova_normal_file") {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~NormalFileTest() override {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }

  std::string MakeFile(const std::string& name) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << "x";
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(NormalFileTest, OnlyAnOrdinaryFileCounts) {
  EXPECT_TRUE(CurrentPlatform().IsNormalFile(MakeFile("Kestrova.log")));
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_ / "missing.log").string()));
  std::filesystem::create_directory(folder_ / "folder.log");
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_ / "folder.log").string()));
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
  std::filesystem::create_symlink(target, folder_ / "Kestrova.log");
  EXPECT_TRUE(CurrentPlatform().IsNormalFile((folder_ / "Kestrova.log").string()));
  std::filesystem::create_symlink(folder_ / "gone.log", folder_ / "dangling.log");
  EXPECT_FALSE(CurrentPlatform().IsNormalFile((folder_ / "dangling.log").string()));
  EXPECT_FALSE(CurrentPlatform().IsNormalFile("/dev/null"));
}
#endif

}  // namespace
}  // namespace kestrova
