// A file in a folder that takes no new files is rewritten in place: a kill
// at any step, or a full disk, leaves it reading as the old records or the
// new ones, never a piece of a line.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr char kOld[] =
    "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"
    "#2024-03-02 08:00:00#,#2024-03-12 09:00:00#,\"10:01:00:00\"\r\n";
constexpr char kFirst[] = "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n";

// The ways the log's tail changes, and the settings file's values.
const struct {
  const char* name;
  std::string old_text;
  std::string new_text;
} kCases[] = {
    {"the last record rewritten, same length", kOld,
     std::string(kFirst) + "#2024-03-02 08:00:00#,#2024-03-12 09:01:00#,\"10:01:01:00\"\r\n"},
    {"a record added", kOld,
     std::string(kOld) + "#2024-03-13 07:00:00#,#2024-03-13 07:05:00#,\"00:00:05:00\"\r\n"},
    {"the last record rewritten shorter", kOld,
     std::string(kFirst) + "#2024-03-02 08:00:00#,#2024-03-02 09:00:00#,\"1:00:00\"\r\n"},
    {"one line left", kOld, kFirst},
    {"shorter values", " 1200 \r\n 300 \r\nTrue\r\n", " 99 \r\n 30 \r\nTrue\r\n"},
};

// True when `text` reads as `records`: the same bytes, or those followed by
// nothing but blank space, which no reader takes for a record.
bool ReadsAs(std::string_view text, std::string_view records) {
  if (text.substr(0, records.size()) != records) return false;
  return text.find_first_not_of(" \t\r\n", records.size()) == std::string_view::npos;
}

class InPlaceRewriteTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(folder_.path(), fs::perms::all);
    program_ = (folder_.path() / "program" / "").string();
    fs::create_directory(program_);
    path_ = program_ + "Kestrova.log";
  }
  void TearDown() override { fs::permissions(program_, fs::perms::owner_all); }

  void Put(const std::string& text) {
    fs::permissions(program_, fs::perms::owner_all);
    WriteBytes(path_, text);
    fs::permissions(path_, fs::perms::all);
    // Read-only to all but root: no temporary file can go beside the file.
    fs::permissions(program_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  }

  // Replaces the file's contents in a child process that is an ordinary
  // user, after `prepare` ran there; the child's exit status.
  int ReplaceInChild(const std::string& text, const std::function<void()>& prepare) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        _exit(3);
      }
      prepare();
      _exit(CurrentPlatform().ReplaceFile(path_, text) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempFolder folder_;
  std::string program_;
  std::string path_;
};

// The step a child ends at, as a kill would end it.
posix::RewriteStep g_kill_at;
int KillAtStep(posix::RewriteStep step) {
  if (step == g_kill_at) _exit(9);
  return 0;
}

TEST_F(InPlaceRewriteTest, AKillAtAnyStepLeavesTheOldRecordsOrTheNew) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Put(c.old_text);
    ASSERT_EQ(ReplaceInChild(c.new_text, [] {}), 0);
    ASSERT_EQ(ReadBytes(path_), c.new_text);

    for (const posix::RewriteStep step :
         {posix::RewriteStep::kReserve, posix::RewriteStep::kWrite, posix::RewriteStep::kSync,
          posix::RewriteStep::kTruncate, posix::RewriteStep::kSyncSize}) {
      SCOPED_TRACE("killed before step " + std::to_string(static_cast<int>(step)));
      Put(c.old_text);
      g_kill_at = step;
      const int status =
          ReplaceInChild(c.new_text, [] { posix::SetRewriteStepHookForTesting(KillAtStep); });
      ASSERT_TRUE(status == 9 || status == 0) << status;
      const std::string left = ReadBytes(path_);
      EXPECT_TRUE(left == c.old_text || ReadsAs(left, c.new_text)) << left;
    }
  }
}

int CannotReserve(posix::RewriteStep step) {
  return step == posix::RewriteStep::kReserve ? EOPNOTSUPP : 0;
}

TEST_F(InPlaceRewriteTest, AFullDiskChangesNoByte) {
  for (const auto& c : kCases) {
    if (c.new_text.size() <= c.old_text.size()) continue;  // needs no more room
    SCOPED_TRACE(c.name);
    // Room for a few bytes more than the old file (a limit on the file's
    // size stands in for a full disk), with and without a file system that
    // reserves room ahead.
    for (const bool reserves : {true, false}) {
      SCOPED_TRACE(reserves ? "reserved first" : "no reservation");
      Put(c.old_text);
      const rlim_t room = c.old_text.size() + 5;
      EXPECT_EQ(ReplaceInChild(c.new_text,
                               [&] {
                                 ::signal(SIGXFSZ, SIG_IGN);
                                 const rlimit limit{room, room};
                                 ::setrlimit(RLIMIT_FSIZE, &limit);
                                 if (!reserves) posix::SetRewriteStepHookForTesting(CannotReserve);
                               }),
                1);
      EXPECT_EQ(ReadBytes(path_), c.old_text);
    }
  }
}

}  // namespace
}  // namespace kestrova
