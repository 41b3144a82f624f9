/*
 * Checks two calls on the current platform: the executable's folder comes back as an existing
 * directory ending in a separator, and ReplaceFile creates or swaps a file's whole contents,
 * leaves nothing else in the folder, and fails when the parent folder is missing.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrova {
namespace {

TEST(PlatformTest, ExecutableFolderEndsInSeparator) {
  std::string folder = CurrentPlatform().ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

TEST(PlatformTest, ReplaceFileSwapsWholeContentsAndLeavesNoTemporary) {
  auto folder = std::filesystem::temp_directory_path() / "kestrova_platform_test";
  // Clearing first keeps leftovers of an earlier run from spoiling the count of one entry.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string path = (folder / "file.ini").string();

  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "old contents\r\n"));
  // Shorter text than before, so any leftover tail of the old contents would show in the read.
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "new\r\n"));
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  EXPECT_FALSE(CurrentPlatform().ReplaceFile((folder / "no-such-folder" / "x").string(), "x"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrova
