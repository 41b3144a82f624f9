// The platform's file writes keep what the user made: links stay links,
// permissions stay, read-only files stay untouched, and a file in a folder
// that takes no new files is still written.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/as_ordinary_user.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

TEST_F(PlatformFilesTest, WriteFileTailAppendsOrEndsTheFileAfterItsBytes) {
  Platform& platform = CurrentPlatform();
  const std::string path = PathOf("Kestrova.log");
  WriteBytes(path, "line one\r\n");
  EXPECT_TRUE(platform.WriteFileTail(path, 10, "line two\r\n"));  // at the end: appended
  EXPECT_EQ(ReadBytes(path), "line one\r\nline two\r\n");
  EXPECT_TRUE(platform.WriteFileTail(path, 10, "LINE 2, longer\r\n"));
  EXPECT_EQ(ReadBytes(path), "line one\r\nLINE 2, longer\r\n");
  EXPECT_TRUE(platform.WriteFileTail(path, 5, "1\r\n"));  // cut after it
  EXPECT_EQ(ReadBytes(path), "line 1\r\n");

  // Past the end, or no file: nothing is written or made.
  EXPECT_FALSE(platform.WriteFileTail(path, 9, "x"));
  EXPECT_EQ(ReadBytes(path), "line 1\r\n");
  EXPECT_FALSE(platform.WriteFileTail(PathOf("missing.log"), 0, "x"));
  EXPECT_FALSE(fs::exists(PathOf("missing.log")));
}

TEST_F(PlatformFilesTest, AReadOnlyFileIsNotReplaced) {
  const std::string path = PathOf("Kestrova.log");
  WriteBytes(path, "kept\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  AsOrdinaryUser([&] {
    EXPECT_FALSE(CurrentPlatform().ReplaceFile(path, "new\r\n"));
    EXPECT_FALSE(CurrentPlatform().OverwriteFileAt(path, 0, "KEPT"));
    EXPECT_FALSE(CurrentPlatform().WriteFileTail(path, 6, "more\r\n"));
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

// Runs `body` in a child process as the user "nobody" who also belongs to
// `groups`; its failures count. Needs root: skips otherwise.
void AsNobodyInGroups(const std::vector<gid_t>& groups, const std::function<void()>& body) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(65534) != 0 ||
        ::setuid(65534) != 0) {
      _exit(2);
    }
    body();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see the failures above";
}

constexpr gid_t kSharingGroup = 4242;  // a group the files are shared in
constexpr uid_t kOtherUser = 4243;     // someone else on the machine

TEST_F(PlatformFilesTest, InAFolderAGroupSharesTheReplacementKeepsTheGroup) {
  // A group-writable folder without the set-group bit: a new file would get
  // the writer's own group, and the others in the group could no longer
  // write it.
  const std::string shared = PathOf("shared");
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), 0, kSharingGroup), 0);
  fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all);
  const std::string path = shared + "/Kestrova.log";
  const struct {
    const char* name;
    std::vector<gid_t> groups;
    gid_t group_after;
  } cases[] = {
      {"a member of the group", {kSharingGroup}, kSharingGroup},
      // Writing through another's rights (a world-writable file): the
      // group cannot be given away, and the write still happens.
      {"no member", {}, 65534},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(path, "old\r\n");
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kSharingGroup), 0);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_all);
    if (c.groups.empty()) fs::permissions(shared, fs::perms::all);
    AsNobodyInGroups(c.groups,
                     [&] { EXPECT_TRUE(CurrentPlatform().ReplaceFile(path, "new\r\n")); });
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_gid, c.group_after);
    EXPECT_EQ(status.st_mode & 07777, 0667u);  // and the bits, set after the group
    EXPECT_EQ(ReadBytes(path), "new\r\n");
  }
}

TEST_F(PlatformFilesTest, InAFolderOthersMayWriteOnlyTheirOwnersLinksAreFollowed) {
  // The user's private file, and a folder shared with others where a link
  // by the settings file's name points at it.
  const std::string home = PathOf("home");
  fs::create_directory(home);
  ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
  const std::string secret = home + "/private.txt";
  const std::string shared = PathOf("shared");
  fs::create_directory(shared);
  const std::string link = shared + "/Kestrova.ini";
  constexpr fs::perms kWorld = fs::perms::all | fs::perms::sticky_bit;
  constexpr fs::perms kGroup =
      fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec;
  constexpr fs::perms kOwnerOnly = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
  const struct {
    const char* name;
    fs::perms folder;  // the shared folder is root's
    uid_t link_owner;
    bool followed;
  } cases[] = {
      {"world-writable, another's link", kWorld, kOtherUser, false},
      {"group-writable, another's link", kGroup, kOtherUser, false},
      {"world-writable, the user's own link", kWorld, 65534, true},
      {"world-writable, the folder owner's link", kWorld, 0, true},
      {"only its owner may write it", kOwnerOnly, kOtherUser, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(secret, "secret\r\n");
    ASSERT_EQ(::chown(secret.c_str(), 65534, 65534), 0);
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(link);
    fs::create_symlink(secret, link);
    ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    fs::permissions(shared, c.folder);
    AsNobodyInGroups({}, [&] {
      EXPECT_EQ(CurrentPlatform().ReplaceFile(link, "settings\r\n"), c.followed);
      EXPECT_EQ(CurrentPlatform().OverwriteFileAt(link, 0, "S"), c.followed);
      EXPECT_EQ(CurrentPlatform().WriteFileTail(link, 8, "\r\n+\r\n"), c.followed);
    });
    EXPECT_EQ(ReadBytes(secret), c.followed ? "Settings\r\n+\r\n" : "secret\r\n");
    EXPECT_TRUE(fs::is_symlink(link));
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
