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
#include "platform/posix/posix_user.h"
#include "support/files_test_support.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Becomes the user "nobody" when running as root; false when that fails.
bool BecomeNobody() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs `body` in a child process that then stays alive, holding whatever it
// took, until this object ends it (as any exit would, the kernel frees its
// locks). result() waits for what `body` returned.
class Holder {
 public:
  explicit Holder(const std::function<bool()>& body, bool as_nobody = false) {
    int report[2];
    if (::pipe(report) != 0) return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(report[0]);
      const char result = (!as_nobody || BecomeNobody()) && body() ? '1' : '0';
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
  static std::function<bool()> Claim(const std::string& data, const std::string& user_lock) {
    return [=] { return posix::ClaimLocks(data, user_lock); };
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
    EXPECT_FALSE(Holder(Claim(c.data, c.user_lock)).result());
    EXPECT_FALSE(Holder(Claim(other_data, c.user_lock)).result()) << "a second copy of the user's";
    EXPECT_FALSE(Holder(Claim(data, other_user_lock)).result()) << "a second writer of the files";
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
          for (const int mode : {O_RDWR, O_RDONLY}) {
            const int fd = ::open(path.c_str(), mode);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
              ++taken;
              break;
            }
          }
        }
        return taken == 3;  // all but the lock file, which only a writer may open
      },
      /*as_nobody=*/true);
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

  Holder first(Claim(data, runtime + "first.lock"), /*as_nobody=*/true);
  ASSERT_TRUE(first.result());
  EXPECT_FALSE(Holder(Claim(data, runtime + "second.lock"), true).result());
  EXPECT_FALSE(fs::exists(data + "Kestrova.lock"));
  first.End();
  EXPECT_TRUE(Holder(Claim(data, runtime + "second.lock"), true).result());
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
  EXPECT_FALSE(Holder(Claim(data, user_lock)).result());
  EXPECT_EQ(ReadBytes(data + stale[0]), "being written");
}

// A platform of fakes whose claim is the real one, with the per-user lock in
// a test folder.
class ClaimingPlatform : public FakePlatform {
 public:
  bool ClaimSingleInstance(const std::string& data_folder) override {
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
    Holder start(side(false), true);
    Holder importer(side(true), true);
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
