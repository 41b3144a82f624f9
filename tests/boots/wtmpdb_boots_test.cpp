#include "boots/wtmpdb_boots.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/boot_facts_print.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

constexpr char kSqliteTool[] = "/usr/bin/sqlite3";

// The table as the login records database creates it.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS wtmp(ID INTEGER PRIMARY KEY, Type INTEGER, User TEXT NOT NULL, "
    "Login INTEGER, Logout INTEGER, TTY TEXT, RemoteHost TEXT, Service TEXT) STRICT;";

// Runs the SQLite tool on `database` with `statements`; true when it succeeded.
bool RunSqlite(const std::string& database, const std::string& statements) {
  std::string program = kSqliteTool;
  std::string path = database;
  std::string sql = statements;
  char* argv[] = {program.data(), path.data(), sql.data(), nullptr};
  char* environment[] = {nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environment);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr int64_t T = 1709280000;  // 2024-03-01 08:00:00 UTC
constexpr int64_t kDay = 86400;

// An entry as the tools write them: times in microseconds, none while open.
struct Row {
  int type;  // 2 a boot, 7 a login
  const char* user;
  int64_t login;
  std::optional<int64_t> logout;
  const char* tty;
  const char* remote_host;
};
constexpr int kBoot = 2;
constexpr int kLogin = 7;

std::string Insert(const Row& row) {
  // A fraction of a second on every time: they are cut to whole seconds.
  const auto usec = [](int64_t seconds) { return std::to_string(seconds * 1000000 + 999999); };
  return std::string("INSERT INTO wtmp (Type, User, Login, Logout, TTY, RemoteHost) VALUES (") +
         std::to_string(row.type) + ", '" + row.user + "', " + usec(row.login) + ", " +
         (row.logout ? usec(*row.logout) : "NULL") + ", '" + row.tty + "', '" + row.remote_host +
         "');";
}

BootFacts Facts(BootEnd ended, const char* kernel) {
  BootFacts facts;
  facts.ended = ended;
  facts.kernel = kernel;
  return facts;
}

TEST(WtmpdbBootsTest, BootsTheirSpansKernelsAndEnds) {
  if (!std::filesystem::exists(kSqliteTool)) GTEST_SKIP() << kSqliteTool << " missing";
  const struct {
    const char* name;
    std::vector<Row> rows;
    std::vector<Boot> boots;
    std::vector<BootFacts> facts;
  } cases[] = {
      {"shut down, crashed, and the newest, which may still run",
       {{kBoot, "reboot", T, T + 3600, "~", "6.12.9-amd64"},
        {kLogin, "ada", T + 60, T + 3000, "tty1", ""},
        {kBoot, "reboot", T + kDay, {}, "~", "6.12.9-amd64"},
        {kLogin, "ada", T + kDay + 10, {}, "tty1", ""},
        {kBoot, "reboot", T + 2 * kDay, {}, "~", "6.12.11-amd64"}},
       {{T, T + 3600}, {T + kDay, T + kDay + 10}, {T + 2 * kDay, T + 2 * kDay}},
       {Facts(BootEnd::kClean, "6.12.9-amd64"), Facts(BootEnd::kUnclean, "6.12.9-amd64"),
        Facts(BootEnd::kUnknown, "6.12.11-amd64")}},
      {"a soft reboot keeps the boot, and its entry tells the end",
       {{kBoot, "reboot", T, T + 100, "~", "6.12.9-amd64"},
        {kBoot, "soft-reboot", T + 101, T + 500, "~", "6.12.9-amd64"},
        {kBoot, "reboot", T + kDay, {}, "~", "6.12.9-amd64"},
        {kBoot, "reboot", T + 2 * kDay, {}, "~", "6.12.9-amd64"}},
       {{T, T + 500}, {T + kDay, T + kDay}, {T + 2 * kDay, T + 2 * kDay}},
       {Facts(BootEnd::kClean, "6.12.9-amd64"), Facts(BootEnd::kUnclean, "6.12.9-amd64"),
        Facts(BootEnd::kUnknown, "6.12.9-amd64")}},
      {"a crash after a soft reboot",
       {{kBoot, "reboot", T, T + 100, "~", "6.12.9-amd64"},
        {kBoot, "soft-reboot", T + 101, {}, "~", "6.12.9-amd64"},
        {kLogin, "ada", T + 200, {}, "pts/0", "192.0.2.7"},
        {kBoot, "reboot", T + kDay, {}, "~", "6.12.9-amd64"}},
       {{T, T + 200}, {T + kDay, T + kDay}},
       {Facts(BootEnd::kUnclean, "6.12.9-amd64"), Facts(BootEnd::kUnknown, "6.12.9-amd64")}},
      {"entries before the oldest reboot belong to no boot",
       {{kLogin, "ada", T - 100, T - 50, "tty1", ""}, {kBoot, "reboot", T, {}, "~", ""}},
       {{T, T}},
       {Facts(BootEnd::kUnknown, "")}},
      {"entries inserted out of order are read in time order",
       {{kBoot, "reboot", T + kDay, {}, "~", "b"}, {kBoot, "reboot", T, T + 9, "~", "a"}},
       {{T, T + 9}, {T + kDay, T + kDay}},
       {Facts(BootEnd::kClean, "a"), Facts(BootEnd::kUnknown, "b")}},
      {"no entries", {}, {}, {}},
  };
  TempFolder folder;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder.path() / ("wtmp" + std::to_string(++n) + ".db")).string();
    std::string sql = kSchema;
    for (const Row& row : c.rows) sql += Insert(row);
    ASSERT_TRUE(RunSqlite(path, sql));
    const WtmpdbBoots read = ReadWtmpdbBoots(path);
    ASSERT_EQ(read.status, WtmpdbBoots::Status::kRead) << read.detail;
    EXPECT_EQ(read.recorded.boots, c.boots);
    EXPECT_EQ(read.recorded.facts, c.facts);
  }
}

TEST(WtmpdbBootsTest, ADatabaseThatCannotBeReadSaysWhy) {
  if (!std::filesystem::exists(kSqliteTool)) GTEST_SKIP() << kSqliteTool << " missing";
  TempFolder folder;
  const std::string not_database = (folder.path() / "text.db").string();
  WriteBytes(not_database, "these are not the pages of a database, but plain text\n");
  const std::string other_table = (folder.path() / "other.db").string();
  ASSERT_TRUE(RunSqlite(other_table, "CREATE TABLE logins(ID INTEGER PRIMARY KEY);"));
  for (const std::string& path :
       {not_database, other_table, (folder.path() / "missing.db").string()}) {
    SCOPED_TRACE(path);
    const WtmpdbBoots read = ReadWtmpdbBoots(path);
    EXPECT_EQ(read.status, WtmpdbBoots::Status::kCannotRead);
    EXPECT_FALSE(read.detail.empty());
    EXPECT_TRUE(read.recorded.boots.empty());
  }
  // Read only: the missing database was not made.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing.db"));
}

}  // namespace
}  // namespace kestrova
