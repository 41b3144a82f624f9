#include "boots/wtmp_boots.h"

#include <gtest/gtest.h>
#include <utmpx.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/boot_facts_print.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

// A record as the C library writes it to a login-records file.
void Append(const std::string& path, short type, const char* user, const char* line, int64_t time,
            const char* host = "") {
  utmpx record{};
  record.ut_type = type;
  std::strncpy(record.ut_user, user, sizeof record.ut_user);
  std::strncpy(record.ut_line, line, sizeof record.ut_line);
  std::strncpy(record.ut_host, host, sizeof record.ut_host);
  record.ut_tv.tv_sec = static_cast<decltype(record.ut_tv.tv_sec)>(time);
  updwtmpx(path.c_str(), &record);
}

constexpr int64_t kFirst = 1709280000;   // 2024-03-01 08:00:00 UTC
constexpr int64_t kSecond = 1709366400;  // a day later
constexpr int64_t kThird = 1709452800;   // two days later

TEST(WtmpBootsTest, BootsLastUntilTheirLatestRecordBeforeTheNextRebootAndEndAsItSays) {
  TempFolder folder;
  const std::string path = (folder.path() / "wtmp").string();
  WriteBytes(path, "");  // the C library appends only to a file that exists
  Append(path, USER_PROCESS, "early", "pts/0", kFirst - 500);  // before any boot it holds
  Append(path, BOOT_TIME, "reboot", "~", kFirst, "6.1.0-18-amd64");
  Append(path, RUN_LVL, "runlevel", "~", kFirst + 5);
  Append(path, USER_PROCESS, "ada", "tty1", kFirst + 60);
  Append(path, DEAD_PROCESS, "", "tty1", kFirst + 3000);
  Append(path, RUN_LVL, "shutdown", "~", kFirst + 3600);
  // A crash: no shut-down record, the last login tells.
  Append(path, BOOT_TIME, "reboot", "~", kSecond, "6.1.0-21-amd64");
  Append(path, USER_PROCESS, "ada", "tty1", kSecond + 10);
  // A record written under a clock that was behind: the span never shrinks.
  Append(path, DEAD_PROCESS, "", "tty1", kSecond - 7200);
  // The file ends in this boot: how it ended is not known (it may run).
  Append(path, BOOT_TIME, "reboot", "~", kThird, "6.1.0-21-amd64");

  const auto read = ReadWtmpBoots(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->boots, (std::vector<Boot>{
                             {kFirst, kFirst + 3600},
                             {kSecond, kSecond + 10},
                             {kThird, kThird},
                         }));
  const auto Facts = [](BootEnd ended, const char* kernel) {
    BootFacts facts;
    facts.ended = ended;
    facts.kernel = kernel;
    return facts;
  };
  EXPECT_EQ(read->facts, (std::vector<BootFacts>{
                             Facts(BootEnd::kClean, "6.1.0-18-amd64"),
                             Facts(BootEnd::kUnclean, "6.1.0-21-amd64"),
                             Facts(BootEnd::kUnknown, "6.1.0-21-amd64"),
                         }));

  // A record cut short at the end (a crash while writing) is no record.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 7);
  EXPECT_EQ(ReadWtmpBoots(path)->boots.size(), 2u);
  EXPECT_FALSE(ReadWtmpBoots((folder.path() / "missing").string()).has_value());
}

}  // namespace
}  // namespace kestrova
