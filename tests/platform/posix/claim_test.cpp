// The claim to be the one running copy, taken by real processes on real
// files: it never collides with itself, no mere reader of the folder can
// take it, and what runs under it (the first copy into a new per-user folder,
// clearing a killed writer's temporary files) is never raced.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boots/import_boots.h"
#include "files/File_Functions.h"
#include "platform/posix/posix_claim.h"
#include "support/files_test_support.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
// Another user with no name, for a second user besides "nobody"; in the
// group "nogroup" too.
constexpr uid_t kNeighbour = 65533;

// Becomes `user` (in the group "nogroup") when running as root; false when
// that fails.
bool BecomeUser(uid_t user) {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(user) == 0;
}

// Takes every lock a process that opens `path` only for reading can hold:
// flock, and a read lock on the whole file.
bool ReadLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct flock range {};
  range.l_type = F_RDLCK;
  range.l_whence = SEEK_SET;
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Runs `body` in a child process that then stays alive, holding whatever it
// took, until this object ends it (as any exit would, the kernel frees its
// locks). result() waits for what `body` returned.
class Holder {
 public:
  // As root, `body` runs as `user` unless that is 0.
  explicit Holder(const std::function<bool()>& body, uid_t user = 0) {
    int report[2];
    if (::pipe(report) != 0) return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(report[0]);
      const char result = (user == 0 || BecomeUser(user)) && body() ? '1' : '0';
      if (::write(report[1], &result, 1) != 1) _exit(1);
      for (;;) ::pause();
    }
    pid_ = child;
    report_ = report[0];
    ::close(report[1]);
  }
  ~Holder() { End(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool result() {
    if (report_ >= 0) {
      char result = '0';
      result_ = ::read(report_, &result, 1) == 1 && result == '1';
      ::close(report_);
      report_ = -1;
    }
    return result_;
  }
  void End() {
    if (pid_ <= 0) return;
    result();
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
  bool result_ = false;
};

class ClaimTest : public testing::Test {
 protected:
  ClaimTest() { fs::permissions(folder_.path(), fs::perms::all); }
  std::string Folder(const std::string& name) const {
    fs::create_directories(folder_.path() / name);
    return (folder_.path() / name / "").string();
  }
  // Claims, true when the claim is granted.
  static std::function<bool()> Claim(const std::string& data, const std::string& user_lock) {
    return ClaimIs(data, user_lock, ClaimResult::kClaimed);
  }
  static std::function<bool()> ClaimIs(const std::string& data, const std::string& user_lock,
                                       ClaimResult expected) {
    return [=] { return posix::ClaimLocks(data, user_lock) == expected; };
  }

  TempFolder folder_;
};

TEST_F(ClaimTest, OneCopyPerUserAndPerFolderWhateverTheFoldersTurnOutToBe) {
  const std::string data = Folder("data");
  const std::string other_data = Folder("other-data");
  const std::string other_user_lock = Folder("other-runtime") + "Kestrova.lock";
  fs::create_directory_symlink(folder_.path() / "data", folder_.path() / "data-link");
  const struct {
    const char* name;
    std::string data;
    std::string user_lock;
  } cases[] = {
      {"a runtime folder of its own", data, Folder("runtime") + "Kestrova.lock"},
      // No runtime folder: the per-user lock is the data folder's own.
      {"the per-user lock in the data folder", data, data + "Kestrova.lock"},
      {"the data folder by another path", (folder_.path() / "data-link" / "").string(),
       data + "Kestrova.lock"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Holder first(Claim(c.data, c.user_lock));
    ASSERT_TRUE(first.result());
    EXPECT_TRUE(Holder(ClaimIs(c.data, c.user_lock, ClaimResult::kRunning)).result());
    EXPECT_TRUE(Holder(ClaimIs(other_data, c.user_lock, ClaimResult::kRunning)).result())
        << "a second copy of the user's";
    EXPECT_TRUE(Holder(ClaimIs(data, other_user_lock, ClaimResult::kRunning)).result())
        << "a second writer of the files";
    first.End();
    EXPECT_TRUE(Holder(Claim(c.data, c.user_lock)).result()) << "the claim outlived its holder";
  }
}

TEST_F(ClaimTest, AnotherUserHoldingEveryLockItCanTakeDoesNotStopTheOwner) {
  // The owner's files in a folder anyone may read, as a home often is.
  const std::string data = Folder("data");
  const std::string user_lock = Folder("runtime") + "Kestrova.lock";
  WriteBytes(data + "Kestrova.ini", " 30 \r\n");
  WriteBytes(data + "Kestrova.log", "");
  EXPECT_TRUE(Holder(Claim(data, user_lock)).result());  // leaves its lock file behind
  for (const char* name : {"data", "data/Kestrova.ini", "data/Kestrova.log"}) {
    fs::permissions(folder_.path() / name, fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::others_read | fs::perms::others_exec |
                                               fs::perms::group_exec);
  }

  // The other user locks the folder and every file it can open at all.
  Holder other(
      [&] {
        int taken = 0;
        for (const std::string& path :
             {data, data + "Kestrova.ini", data + "Kestrova.log", data + "Kestrova.lock"}) {
          taken += ReadLock(path);
        }
        return taken == 3;  // all but the lock file, which only a writer may open
      },
      kNobody);
  ASSERT_TRUE(other.result());
  EXPECT_TRUE(Holder(Claim(data, user_lock)).result());
}

TEST_F(ClaimTest, AFolderThatTakesNoNewFileIsClaimedThroughItsWritableFiles) {
  // Writable files of ours in a program folder the user may not add to.
  const std::string data = Folder("program");
  for (const char* name : {"Kestrova.ini", "Kestrova.log"}) {
    WriteBytes(data + name, "");
    fs::permissions(data + name, fs::perms::all);
  }
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::string runtime = Folder("runtime");
  fs::permissions(runtime, fs::perms::all);

  Holder first(Claim(data, runtime + "first.lock"), kNobody);
  ASSERT_TRUE(first.result());
  EXPECT_TRUE(
      Holder(ClaimIs(data, runtime + "second.lock", ClaimResult::kRunning), kNobody).result());
  EXPECT_FALSE(fs::exists(data + "Kestrova.lock"));
  first.End();
  EXPECT_TRUE(Holder(Claim(data, runtime + "second.lock"), kNobody).result());
}

// Writable files of ours in a folder that takes no new file, which another
// user may read: whatever he locks, he cannot stop their writer. Where
// others may write them too, their writer cannot tell whether one of those
// holds them, so he writes none.
TEST_F(ClaimTest, NoReaderOfTheFilesInAFolderThatTakesNoNewFileStopsTheirWriter) {
  const struct {
    const char* name;
    fs::perms files;
    ClaimResult expected;
  } cases[] = {
      {"files only their owner may write",
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read,
       ClaimResult::kClaimed},
      {"files anyone may write", fs::perms::all, ClaimResult::kCannotTrust},
  };
  const std::string runtime = Folder("runtime");
  fs::permissions(runtime, fs::perms::all);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = Folder(c.name);
    for (const char* name : {"Kestrova.ini", "Kestrova.log"}) {
      WriteBytes(data + name, "");
      ASSERT_EQ(::chown((data + name).c_str(), kNobody, kNobody), 0);
      fs::permissions(data + name, c.files);
    }
    ASSERT_EQ(::chown(data.c_str(), kNobody, kNobody), 0);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);

    Holder reader(
        [&] { return ReadLock(data + "Kestrova.ini") && ReadLock(data + "Kestrova.log"); },
        kNeighbour);
    ASSERT_TRUE(reader.result());
    EXPECT_TRUE(Holder(ClaimIs(data, runtime + "owner.lock", c.expected), kNobody).result());
  }
}

// A folder a group shares, setgid or not: whoever made the lock file there,
// every member contends for that one.
TEST_F(ClaimTest, EveryMemberOfAGroupSharingTheFolderTakesTheSameLock) {
  for (const bool setgid : {false, true}) {
    SCOPED_TRACE(setgid ? "a setgid folder" : "a folder without setgid");
    const std::string data = Folder(setgid ? "setgid" : "plain");
    ASSERT_EQ(::chown(data.c_str(), 0, kNobody), 0);  // root's, group "nogroup"
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_all |
                              (setgid ? fs::perms::set_gid : fs::perms::none));
    // The first member makes the lock file; root's own group is not the folder's.
    Holder first(Claim(data, ""));
    ASSERT_TRUE(first.result());
    struct stat lock {};
    ASSERT_EQ(::stat((data + "Kestrova.lock").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_gid, kNobody);
    EXPECT_EQ(lock.st_mode & 07777, 0660u);
    EXPECT_TRUE(Holder(ClaimIs(data, "", ClaimResult::kRunning), kNobody).result());
    first.End();
    EXPECT_TRUE(Holder(Claim(data, ""), kNobody).result());
  }
}

// A member replaced the shared lock file with one the others cannot open
// for writing, or one anyone may open. They may still write the files, but
// cannot tell whether someone else does: they run, writing nothing, and
// hold their own user's claim, so a second start of theirs still ends.
TEST_F(ClaimTest, AMemberWhoCannotTrustTheSharedLockHoldsOnlyHisOwn) {
  const struct {
    const char* name;
    fs::perms lock;
  } cases[] = {
      {"another member's private lock", fs::perms::owner_read | fs::perms::owner_write},
      {"a lock anyone may open", fs::perms::all},
  };
  const std::string runtime = Folder("runtime");
  fs::permissions(runtime, fs::perms::all);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = Folder(c.name);
    ASSERT_EQ(::chown(data.c_str(), 0, kNobody), 0);
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid);
    WriteBytes(data + "Kestrova.lock", "");
    fs::permissions(data + "Kestrova.lock", c.lock);

    Holder first(ClaimIs(data, runtime + "member.lock", ClaimResult::kCannotTrust), kNobody);
    ASSERT_TRUE(first.result());
    EXPECT_TRUE(
        Holder(ClaimIs(data, runtime + "member.lock", ClaimResult::kRunning), kNobody).result());
  }
}

TEST_F(ClaimTest, TheLockFileIsForThoseWhoMayWriteTheFolder) {
  const struct {
    const char* name;
    fs::perms folder;
    fs::perms lock;
  } cases[] = {
      {"a folder of one's own",
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       fs::perms::owner_read | fs::perms::owner_write},
      {"a folder a group shares", fs::perms::owner_all | fs::perms::group_all,
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::group_write},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = Folder(c.name);
    fs::permissions(data, c.folder);
    ASSERT_TRUE(Holder(Claim(data, "")).result());
    EXPECT_EQ(fs::symlink_status(data + "Kestrova.lock").permissions(), c.lock);
  }
}

TEST_F(ClaimTest, OnlyTheHolderClearsTheTemporaryFilesAKilledWriterLeft) {
  const std::string data = Folder("data");
  const std::string user_lock = Folder("runtime") + "Kestrova.lock";
  const std::vector<std::string> stale = {"Kestrova.log.tmp-4242-0badf00d",
                                          "Kestrova.ini.tmp-17-00000001"};
  for (const std::string& name : stale) WriteBytes(data + name, "half");
  WriteBytes(data + "notes.tmp-1-2", "not ours");

  Holder first(Claim(data, user_lock));
  ASSERT_TRUE(first.result());
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(data + name)) << name;
  EXPECT_TRUE(fs::exists(data + "notes.tmp-1-2"));

  // One being written while the claim is held is no one else's to remove.
  WriteBytes(data + stale[0], "being written");
  EXPECT_TRUE(Holder(ClaimIs(data, user_lock, ClaimResult::kRunning)).result());
  EXPECT_EQ(ReadBytes(data + stale[0]), "being written");
}

// A platform of fakes whose claim is the real one, with the per-user lock in
// a test folder.
class ClaimingPlatform : public FakePlatform {
 public:
  ClaimResult ClaimSingleInstance(const std::string& data_folder) override {
    return posix::ClaimLocks(data_folder, user_lock);
  }
  std::string user_lock;
};

// A first start and an import run at once on a new per-user folder that is
// to start with the program folder's log: whichever claims first copies it,
// and the other then finds it there, or is refused and writes nothing.
TEST_F(ClaimTest, TheFirstCopyAndAnImportRacingLoseNothing) {
  constexpr char kSeeded[] = "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n";
  const std::string program = Folder("program");
  WriteBytes(program + "Kestrova.log", kSeeded);
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(program + "Kestrova.log", fs::perms::owner_read | fs::perms::others_read);

  PastBoots found;
  found.source = "the test journal";
  found.boots = {{1708423200, 1708459200}};  // 2024-02-20 10:00 to 20:00 UTC
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const fs::path user = folder_.path() / ("user" + std::to_string(trial));
    fs::create_directories(user);
    fs::permissions(user, fs::perms::all);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // Each side as a process of its own, started together: waits for the
    // word, claims, and (the import) writes.
    const auto side = [&](bool import) {
      return [&, import] {
        ClaimingPlatform platform;
        platform.executable_folder = program;
        platform.user_data_folder = (user / "Kestrova" / "").string();
        platform.user_lock = (user / "Kestrova.lock").string();
        SetPlatformForTesting(&platform);
        ::close(go[1]);
        char word;
        if (::read(go[0], &word, 1) != 0) return false;
        if (!ClaimAppFolder()) return true;  // the other one runs: nothing written
        if (!import) return true;
        std::string out, err;
        return ImportPastBoots(found, false, out, err) == 0;
      };
    };
    Holder start(side(false), kNobody);
    Holder importer(side(true), kNobody);
    ::close(go[0]);
    ::close(go[1]);  // go
    start.End();
    importer.End();
    EXPECT_TRUE(start.result());
    EXPECT_TRUE(importer.result());
    const std::string log = ReadBytes(user / "Kestrova" / "Kestrova.log");
    EXPECT_NE(log.find(kSeeded), std::string::npos)
        << "the program folder's record is lost: " << log;
  }
}

}  // namespace
}  // namespace kestrova
