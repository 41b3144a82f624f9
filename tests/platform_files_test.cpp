// The platform's file writes keep what the user made: links stay links,
// permissions stay, read-only files stay untouched, and a file in a folder
// that takes no new files is still written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/as_ordinary_user.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#undef ReplaceFile  // a Windows macro, not our platform's call
#endif

namespace kestrova {
namespace {

namespace fs = std::filesystem;

class PlatformFilesTest : public testing::Test {
 protected:
  PlatformFilesTest() {
    // An ordinary user must be able to work in the folder when the tests
    // drop to one.
    fs::permissions(folder_.path(), fs::perms::all);
  }
  std::string PathOf(const std::string& name) const { return (folder_.path() / name).string(); }

  TempFolder folder_;
};

TEST_F(PlatformFilesTest, OverwriteFileAtWritesInPlaceAndNeverGrowsTheFile) {
  Platform& platform = CurrentPlatform();
  const std::string path = PathOf("Kestrova.log");
  WriteBytes(path, "line one\r\nline two\r\n");
  EXPECT_TRUE(platform.OverwriteFileAt(path, 10, "LINE 2xx"));
  EXPECT_EQ(ReadBytes(path), "line one\r\nLINE 2xx\r\n");
  EXPECT_TRUE(platform.OverwriteFileAt(path, 18, "\r\n"));  // up to the last byte

  // Past the end, or no file: nothing is written or made.
  EXPECT_FALSE(platform.OverwriteFileAt(path, 19, "ab"));
  EXPECT_EQ(ReadBytes(path), "line one\r\nLINE 2xx\r\n");
  EXPECT_FALSE(platform.OverwriteFileAt(PathOf("missing.log"), 0, "x"));
  EXPECT_FALSE(fs::exists(PathOf("missing.log")));
}

TEST_F(PlatformFilesTest, AReadOnlyFileIsNotReplaced) {
  const std::string path = PathOf("Kestrova.log");
  WriteBytes(path, "kept\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AsOrdinaryUser([&] {
    EXPECT_FALSE(CurrentPlatform().ReplaceFile(path, "new\r\n"));
    EXPECT_FALSE(CurrentPlatform().OverwriteFileAt(path, 0, "KEPT"));
  });
  EXPECT_EQ(ReadBytes(path), "kept\r\n");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  fs::permissions(path, fs::perms::owner_all);
}

#ifndef _WIN32
TEST_F(PlatformFilesTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory(PathOf("elsewhere"));
  const std::string target = PathOf("elsewhere/real.log");
  WriteBytes(target, "old\r\n");
  const struct {
    const char* name;
    fs::path link_to;
  } cases[] = {
      {"absolute", target},
      {"relative", "elsewhere/real.log"},
      {"a link to a link", "absolute.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string link = PathOf(std::string(c.name) + ".log");
    fs::create_symlink(c.link_to, link);
    ASSERT_TRUE(CurrentPlatform().ReplaceFile(link, std::string(c.name) + "\r\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), c.link_to);
    EXPECT_EQ(ReadBytes(target), std::string(c.name) + "\r\n");
    EXPECT_FALSE(fs::exists(link + ".tmp"));
    EXPECT_FALSE(fs::exists(target + ".tmp"));
  }
  // A link whose target is not there yet: the target is made.
  const std::string dangling = PathOf("dangling.log");
  fs::create_symlink("elsewhere/new.log", dangling);
  ASSERT_TRUE(CurrentPlatform().ReplaceFile(dangling, "first\r\n"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadBytes(PathOf("elsewhere/new.log")), "first\r\n");
  // A loop of links names no file.
  fs::create_symlink("loop-b.log", PathOf("loop-a.log"));
  fs::create_symlink("loop-a.log", PathOf("loop-b.log"));
  EXPECT_FALSE(CurrentPlatform().ReplaceFile(PathOf("loop-a.log"), "x"));
  EXPECT_TRUE(fs::is_symlink(PathOf("loop-a.log")));
}

TEST_F(PlatformFilesTest, TheReplacementKeepsThePermissionBits) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read}) {
    const std::string path = PathOf("Kestrova.log");
    WriteBytes(path, "old\r\n");
    fs::permissions(path, mode);
    ASSERT_TRUE(CurrentPlatform().ReplaceFile(path, "new\r\n"));
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
  }
}

TEST_F(PlatformFilesTest, AWritableFileInAFolderThatTakesNoNewFilesIsStillWritten) {
  const std::string folder = PathOf("program");
  fs::create_directory(folder);
  const std::string path = folder + "/Kestrova.log";
  WriteBytes(path, "line one\r\nline two\r\n");
  fs::permissions(path, fs::perms::all);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  AsOrdinaryUser([&] {
    // Longer, then shorter: the file follows, every time whole.
    EXPECT_TRUE(CurrentPlatform().ReplaceFile(path, "line one\r\nline 2\r\nline three\r\n"));
    EXPECT_EQ(ReadBytes(path), "line one\r\nline 2\r\nline three\r\n");
    EXPECT_TRUE(CurrentPlatform().ReplaceFile(path, "line one\r\n"));
    EXPECT_EQ(ReadBytes(path), "line one\r\n");
    // A file that is not there cannot be made.
    EXPECT_FALSE(CurrentPlatform().ReplaceFile(folder + "/Kestrova.ini", "x"));
  });
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(path), "line one\r\n");
  EXPECT_FALSE(fs::exists(folder + "/Kestrova.ini"));
}
#endif

}  // namespace
}  // namespace kestrova
