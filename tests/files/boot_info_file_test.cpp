#include "files/boot_info_file.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "support/as_ordinary_user.h"
#include "support/files_test_support.h"

namespace kestrova {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;

BootFacts Facts(std::optional<int64_t> awake, std::optional<int64_t> asleep,
                std::optional<int32_t> sleeps, BootEnd ended, std::string identity = "b-1") {
  BootFacts facts;
  facts.identity = std::move(identity);
  facts.awake_seconds = awake;
  facts.asleep_seconds = asleep;
  facts.sleeps = sleeps;
  facts.ended = ended;
  return facts;
}

std::string WithoutLineEnd(const std::string& line) { return line.substr(0, line.size() - 2); }

TEST(BootInfoLineTest, TheLineHasItsFixedLayout) {
  BootFacts facts = Facts(3600, 125, 2, BootEnd::kClean, "6f1c0e5a-1111");
  facts.boot_type = BootType::kFastStartup;
  facts.kernel = "10.0.19045";
  EXPECT_EQ(BootInfoLine({"#2024-03-10 08:00:00#", facts}, 3),
            "#2024-03-10 08:00:00#,6f1c0e5a-1111,fast_startup,10.0.19045,,   ,"
            "0000003600,0000000125,000002,clean  \r\n");
  EXPECT_EQ(BootInfoLine({"#2024-03-10#", BootFacts{}}),
            "#2024-03-10#,,,,,,----------,----------,------,unknown\r\n");
}

TEST(BootInfoLineTest, WhatIsWrittenReadsBack) {
  BootFacts texts = Facts(0, 0, 0, BootEnd::kUnclean, "a,b%c\r\nd");
  texts.kernel = std::string("6.1.0\x01-amd64,\x7f") + "%41";
  texts.end_reason = "power button";
  texts.boot_type = BootType::kHibernateResume;
  BootFacts beyond = Facts(99999999999, int64_t{1} << 40, 1234567, BootEnd::kRunning);
  const struct {
    const char* name;
    BootInfo info;
    BootFacts read;  // as it reads back
  } cases[] = {
      {"nothing known", {"#2024-03-10 08:00:00#", BootFacts{}}, BootFacts{}},
      {"every end and texts to escape", {"#1999-12-31 23:59:59#", texts}, texts},
      {"running, at midnight", {"#2024-03-10#", Facts(5, 6, 7, BootEnd::kRunning)}, {}},
      {"numbers beyond their widths are the widest",
       {"#2024-03-10 08:00:00#", beyond},
       Facts(9999999999, 9999999999, 999999, BootEnd::kRunning)},
      {"texts longer than 128 bytes are cut",
       {"#2024-03-10 08:00:00#", Facts(1, 2, 3, BootEnd::kClean, std::string(300, 'x'))},
       Facts(1, 2, 3, BootEnd::kClean, std::string(128, 'x'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BootFacts want =
        c.read == BootFacts{} && c.info.facts != BootFacts{} ? c.info.facts : c.read;
    for (size_t pad : {0, 1, 35}) {
      const std::string line = BootInfoLine(c.info, pad);
      const std::optional<BootInfo> read = ReadBootInfoLine(WithoutLineEnd(line));
      ASSERT_TRUE(read) << line;
      EXPECT_EQ(read->start, c.info.start);
      EXPECT_EQ(read->facts, want) << line;
      // The changing fields end the line, at the same width whatever they hold.
      EXPECT_EQ(BootInfoChangingAt(line) + kBootInfoChangingBytes + 2, line.size());
    }
  }
}

TEST(BootInfoLineTest, ADamagedLineIsNone) {
  const std::string good =
      WithoutLineEnd(BootInfoLine({"#2024-03-10 08:00:00#", Facts(1, 2, 3, BootEnd::kClean)}));
  ASSERT_TRUE(ReadBootInfoLine(good));
  const std::string_view cases[] = {
      "",
      "#2024-03-10 08:00:00#",
      // A field missing, one too many.
      "#2024-03-10 08:00:00#,b,,,,,0000000001,0000000002,000003",
      "#2024-03-10 08:00:00#,b,,,,,0000000001,0000000002,000003,clean  ,x",
      // Widths and kinds.
      "#2024-03-10 08:00:00#,b,,,,,000000001,0000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b,,,,,00000000x1,0000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b,,,,,0000000001,-000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b,,,,,0000000001,0000000002,000003,clean",
      "#2024-03-10 08:00:00#,b,,,,,0000000001,0000000002,000003,asleep ",
      "#2024-03-10 08:00:00#,b,warm,,,,0000000001,0000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b,,,,x,0000000001,0000000002,000003,clean  ",
      // The start, and escapes.
      "2024-03-10 08:00:00,b,,,,,0000000001,0000000002,000003,clean  ",
      "#2024-13-10 08:00:00#,b,,,,,0000000001,0000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b%4,,,,,0000000001,0000000002,000003,clean  ",
      "#2024-03-10 08:00:00#,b,,%zz,,,0000000001,0000000002,000003,clean  ",
  };
  for (std::string_view line : cases) EXPECT_FALSE(ReadBootInfoLine(line)) << line;
  EXPECT_FALSE(ReadBootInfoLine(good + std::string(kLongestBootInfoLine, ' ')));
}

TEST(BootInfoLineTest, ThePadKeepsTheChangingFieldsInsideOneSector) {
  const BootInfo info{"#2024-03-10 08:00:00#", Facts(1, 2, 3, BootEnd::kRunning, "6f1c0e5a")};
  for (uint64_t offset = 0; offset < 1100; ++offset) {
    const size_t pad = BootInfoPad(info, offset);
    const std::string line = BootInfoLine(info, pad);
    ASSERT_TRUE(InsideOneSector(offset + BootInfoChangingAt(line), kBootInfoChangingBytes))
        << offset;
    ASSERT_LT(pad, kBootInfoChangingBytes) << offset;
  }
}

class BootInfoFileTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    path_ = PathOf("Kestrova.bootinfo");
    platform_.boot_identity = "boot-1";
  }

  std::string Text() const { return ReadBytes(path_); }

  // Every boot the file holds, read as --boots reads it (the last line of
  // a start counts).
  std::map<std::string, BootFacts> Boots() const {
    std::map<std::string, BootFacts> boots;
    EXPECT_NE(ReadBootInfoFile(path_, [&](BootInfo&& info) { boots[info.start] = info.facts; }),
              FileRead::kFailed);
    return boots;
  }

  int Replaces() const { return Count(platform_.replaced_paths); }
  int Overwrites() const { return Count(platform_.overwritten_paths); }
  int Count(const std::vector<std::string>& paths) const {
    return static_cast<int>(std::count(paths.begin(), paths.end(), path_));
  }

  std::string path_;
  const DateTime boot_ = ToDateTime({2024, 3, 10, 9, 0, 0});
};

// Other boots' lines, a damaged line and a blank one: kept byte for byte.
const std::string kOthers =
    "#2024-03-01 08:00:00#,boot-0,,6.1.0,,,0000036000,0000000000,000000,clean  \r\n"
    "this line is damaged\r\n"
    "   \r\n";

TEST_F(BootInfoFileTest, TheRunningBootsLineIsWrittenOnceAndThenInPlace) {
  WriteBytes(path_, kOthers);
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(60, 0, 0, BootEnd::kRunning, "boot-1")));
  const std::string first = Text();
  EXPECT_EQ(first.substr(0, kOthers.size()), kOthers);
  EXPECT_EQ(Replaces(), 0);  // an append

  // The minutes and the exit, with a sleep between: only the changing
  // fields, in place, the line keeping its length.
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(120, 3600, 1, BootEnd::kRunning, "boot-1")));
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(180, 3600, 1, BootEnd::kClean, "boot-1")));
  EXPECT_EQ(Replaces(), 0);
  EXPECT_EQ(Overwrites(), 2);
  EXPECT_EQ(Text().size(), first.size());
  EXPECT_EQ(Boots()["#2024-03-10 09:00:00#"], Facts(180, 3600, 1, BootEnd::kClean, "boot-1"));
  EXPECT_EQ(Text().substr(0, kOthers.size()), kOthers);

  // A later process of the boot finds the line: one line for the boot.
  NewProcess();
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(240, 3600, 1, BootEnd::kRunning, "boot-1")));
  EXPECT_EQ(Text().size(), first.size());
  EXPECT_EQ(Boots().size(), 2u);
  EXPECT_EQ(Replaces(), 0);

  // The next boot appends its own.
  NewProcess();
  const std::string before = Text();
  const DateTime next = ToDateTime({2024, 3, 11, 8, 0, 0});
  ASSERT_TRUE(WriteBootInfo(next, Facts(60, 0, 0, BootEnd::kRunning, "boot-2")));
  EXPECT_EQ(Text().substr(0, before.size()), before);
  EXPECT_EQ(Boots().size(), 3u);
}

TEST_F(BootInfoFileTest, AnotherBootWithTheSameStartIsNotOverwritten) {
  // A clock that starts every boot at the same time: the system's identity
  // tells them apart.
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(60, 0, 0, BootEnd::kUnclean, "boot-0")));
  NewProcess();
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(70, 0, 0, BootEnd::kRunning, "boot-1")));
  const std::string text = Text();
  EXPECT_NE(text.find("boot-0"), std::string::npos);
  EXPECT_NE(text.find("boot-1"), std::string::npos);
}

TEST_F(BootInfoFileTest, AnAppendACrashCutShortIsWrittenOver) {
  const std::string line =
      BootInfoLine({"#2024-03-10 09:00:00#", Facts(60, 0, 0, BootEnd::kRunning, "boot-1")});
  for (size_t kept : {size_t{1}, size_t{30}, line.size() - 2, line.size() - 1}) {
    SCOPED_TRACE(kept);
    NewProcess();
    WriteBytes(path_, kOthers + line.substr(0, kept));
    ASSERT_TRUE(WriteBootInfo(boot_, Facts(120, 0, 0, BootEnd::kRunning, "boot-1")));
    const std::string text = Text();
    EXPECT_EQ(text.substr(0, kOthers.size()), kOthers);
    const auto boots = Boots();
    EXPECT_EQ(boots.size(), 2u);
    EXPECT_EQ(boots.at("#2024-03-10 09:00:00#").awake_seconds, 120);
    // One line of the boot: nothing of the cut one is left before it.
    EXPECT_EQ(text.find("#2024-03-10 09:00:00#"), text.rfind("#2024-03-10 09:00:00#"));
  }
  // A whole last line without its line end is ended, not written over.
  NewProcess();
  WriteBytes(path_, WithoutLineEnd(kOthers.substr(0, kOthers.find('\n') + 1)));
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(1, 0, 0, BootEnd::kRunning, "boot-1")));
  EXPECT_EQ(Boots().size(), 2u);
}

TEST_F(BootInfoFileTest, ACrashInAnyWriteLeavesEveryLineOldOrNew) {
  // A boot's writes: its first line (appended), minutes in place, an exit
  // naming a reason (another length: the whole file). The power fails in
  // any of them, after any number of bytes.
  const std::vector<BootFacts> writes = {
      Facts(60, 0, 0, BootEnd::kRunning, "boot-1"),
      Facts(120, 4000, 1, BootEnd::kRunning, "boot-1"),
      Facts(180, 4000, 1, BootEnd::kRunning, "boot-1"),
  };
  BootFacts last = Facts(190, 4000, 1, BootEnd::kClean, "boot-1");
  last.end_reason = "reboot";
  std::vector<BootFacts> all = writes;
  all.push_back(last);
  // Lines before, so that the boot's line starts near a sector's end.
  const std::string earlier = kOthers + std::string(480 - kOthers.size(), ' ') + "\r\n";
  bool crashed = true;
  for (int crash_at = 0; crashed; ++crash_at) {
    for (size_t keeps : {size_t{0}, size_t{10}, size_t{60}, size_t{1000}}) {
      SCOPED_TRACE("crash in write " + std::to_string(crash_at) + " after " +
                   std::to_string(keeps));
      WriteBytes(path_, earlier);
      NewProcess();
      platform_.writes = 0;
      platform_.crash_at_write = crash_at;
      platform_.crash_keeps = keeps;
      size_t done = 0;
      for (; done < all.size() && !platform_.powered_off; ++done) WriteBootInfo(boot_, all[done]);
      crashed = platform_.powered_off;
      platform_.powered_off = false;
      platform_.crash_at_write = -1;
      if (!crashed) break;
      // The next boot writes its line.
      NewProcess();
      ASSERT_TRUE(WriteBootInfo(ToDateTime({2024, 3, 11, 8, 0, 0}),
                                Facts(5, 0, 0, BootEnd::kRunning, "boot-2")));
      const std::string text = Text();
      ASSERT_EQ(text.substr(0, earlier.size()), earlier);
      const auto boots = Boots();
      ASSERT_TRUE(boots.count("#2024-03-11 08:00:00#"));
      EXPECT_EQ(text.find("#2024-03-10 09:00:00#"), text.rfind("#2024-03-10 09:00:00#"));
      if (boots.count("#2024-03-10 09:00:00#")) {
        // The crashed write's facts, or the one before it.
        const BootFacts& read = boots.at("#2024-03-10 09:00:00#");
        const size_t crashed_in = done - 1;
        EXPECT_TRUE(read == all[crashed_in] || (crashed_in > 0 && read == all[crashed_in - 1]))
            << text;
      } else {
        EXPECT_EQ(done, 1u) << "only a first append may be lost: " << text;
      }
    }
  }
}

TEST_F(BootInfoFileTest, AFileThatCannotBeReadIsLeftAlone) {
  std::filesystem::create_directory(path_);
  EXPECT_FALSE(WriteBootInfo(boot_, Facts(1, 0, 0, BootEnd::kRunning)));
  EXPECT_TRUE(std::filesystem::is_directory(path_));
  EXPECT_EQ(ReadBootInfoFile(path_, [](BootInfo&&) {}), FileRead::kFailed);
  EXPECT_EQ(StoredBootInfo(boot_), std::nullopt);
}

TEST_F(BootInfoFileTest, TheReaderSkipsWhatItCannotReadInBoundedParts) {
  const std::string line =
      BootInfoLine({"#2024-03-10 09:00:00#", Facts(1, 2, 3, BootEnd::kClean, "boot-1")});
  // A byte-order mark, a line far longer than any (split across the
  // reader's parts), damaged lines, a lone line without its end.
  std::string text = "\xEF\xBB\xBF" + kOthers + std::string(200000, 'x') + "\r\n" + line +
                     "garbage,,,\r\n" + WithoutLineEnd(line).replace(1, 4, "2025");
  WriteBytes(path_, text);
  const auto boots = Boots();
  ASSERT_EQ(boots.size(), 3u);
  EXPECT_EQ(boots.at("#2024-03-01 08:00:00#").awake_seconds, 36000);
  EXPECT_EQ(boots.at("#2024-03-10 09:00:00#").sleeps, 3);
  EXPECT_TRUE(boots.count("#2025-03-10 09:00:00#"));
  std::filesystem::remove(path_);
  EXPECT_EQ(ReadBootInfoFile(path_, [](BootInfo&&) {}), FileRead::kMissing);
}

#ifndef _WIN32
TEST_F(BootInfoFileTest, ALinkedPrivateFileStaysLinkedAndPrivate) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directory(elsewhere);
  WriteBytes(elsewhere / "Kestrova.bootinfo", kOthers);
  const fs::perms kPrivate = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(elsewhere / "Kestrova.bootinfo", kPrivate);
  fs::create_symlink(elsewhere / "Kestrova.bootinfo", path_);
  ASSERT_TRUE(WriteBootInfo(boot_, Facts(1, 0, 0, BootEnd::kRunning, "boot-1")));
  BootFacts ended = Facts(2, 0, 0, BootEnd::kClean, "boot-1");
  ended.end_reason = "poweroff";  // another length: the whole file
  ASSERT_TRUE(WriteBootInfo(boot_, ended));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(fs::status(elsewhere / "Kestrova.bootinfo").permissions(), kPrivate);
  EXPECT_EQ(Boots().at("#2024-03-10 09:00:00#"), ended);
}
#endif

#ifdef __linux__
TEST_F(BootInfoFileTest, InASharedFolderTheGroupStaysAndOnlyTrustedLinksAreFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "making another user's files takes root";
  namespace fs = std::filesystem;
  constexpr uid_t kNobody = 65534;  // and its group, "nogroup"
  fs::permissions(folder_.path(), fs::perms::all);
  // Root's folder, which the group shares.
  const fs::path shared = folder_.path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chown(shared.c_str(), 0, kNobody), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
  platform_.executable_folder = shared.string() + "/";
  const fs::path companion = shared / "Kestrova.bootinfo";
  path_ = companion.string();
  WriteBytes(companion, kOthers);
  ASSERT_EQ(::chown(companion.c_str(), 0, kNobody), 0);
  ASSERT_EQ(::chmod(companion.c_str(), 0664), 0);
  BootFacts ended = Facts(2, 0, 0, BootEnd::kClean, "boot-1");
  ended.end_reason = "poweroff";
  AsOrdinaryUser([&] {
    ASSERT_EQ(BootInfoPath(), companion.string());
    EXPECT_TRUE(WriteBootInfo(boot_, Facts(1, 0, 0, BootEnd::kRunning, "boot-1")));
    EXPECT_TRUE(WriteBootInfo(boot_, ended));  // another length: the whole file
  });
  struct stat status {};
  ASSERT_EQ(::stat(companion.c_str(), &status), 0);
  EXPECT_EQ(status.st_gid, kNobody);
  EXPECT_EQ(status.st_mode & 07777, 0664u);
  EXPECT_EQ(Boots().at("#2024-03-10 09:00:00#"), ended);

  // A link someone else made there is not followed to the user's own file.
  const fs::path own_file = folder_.path() / "own";
  WriteBytes(own_file, "mine\r\n");
  ASSERT_EQ(::chown(own_file.c_str(), kNobody, kNobody), 0);
  fs::remove(companion);
  fs::create_symlink(own_file, companion);
  ASSERT_EQ(::lchown(companion.c_str(), 4242, 4242), 0);
  AsOrdinaryUser([&] {
    ForgetOwnBootInfoLine();
    EXPECT_FALSE(WriteBootInfo(boot_, ended));
  });
  EXPECT_EQ(ReadBytes(own_file), "mine\r\n");
  EXPECT_TRUE(fs::is_symlink(companion));
}
#endif

TEST_F(BootInfoFileTest, TheLogsWritesCarryTheLineAndNeverDependOnIt) {
  const std::string log = PathOf("Kestrova.log");
  platform_.now = {2024, 3, 10, 12, 0, 0};
  platform_.tick_ms = 3 * kHour;
  platform_.awake_ms = 2 * kHour;
  platform_.kernel = "6.1.0-18-amd64";
  subWriteLog();
  BootFacts want = Facts(7200, 3600, 1, BootEnd::kRunning, "boot-1");
  want.kernel = "6.1.0-18-amd64";
  EXPECT_EQ(Boots()["#2024-03-10 09:00:00#"], want);

  // A later process of the boot takes over the sleeps counted before it.
  NewProcess();
  platform_.now = {2024, 3, 10, 12, 1, 0};
  platform_.tick_ms += 60 * kSecond;
  platform_.awake_ms = *platform_.awake_ms + 60 * kSecond;
  const std::string text = Text();
  std::string three = text;
  three.replace(three.size() - 2 - 7 - 7, 6, "000003");
  WriteBytes(path_, three);
  subWriteLog();
  EXPECT_EQ(Boots()["#2024-03-10 09:00:00#"].sleeps, 3);
  EXPECT_EQ(Boots()["#2024-03-10 09:00:00#"].awake_seconds, 7260);

  // A companion that cannot be written changes nothing of the log.
  NewProcess();
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  platform_.now = {2024, 3, 10, 12, 2, 0};
  platform_.tick_ms += 60 * kSecond;
  subWriteLog();
  EXPECT_EQ(ReadBytes(log), "#2024-03-10 09:00:00#,#2024-03-10 12:02:00#,\"00:03:02:00\"\r\n");

  // No log written, no line: a log that is there but cannot be read.
  std::filesystem::remove(path_);
  std::filesystem::remove(log);
  std::filesystem::create_directory(log);
  NewProcess();
  subWriteLog();
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(BootInfoFileTest, TheImportStoresWhatItFoundKeepingTheRunningBootsLineLast) {
  BootFacts running = Facts(60, 0, 0, BootEnd::kRunning, "boot-1");
  const std::string running_line = BootInfoLine({"#2024-03-10 09:00:00#", running});
  // An earlier process of a past boot ended while its system ran on: its
  // line still says running, and holds figures the system's records lack.
  const std::string stale =
      BootInfoLine({"#2024-03-05 07:00:00#", Facts(500, 20, 1, BootEnd::kRunning, "boot-0")});
  WriteBytes(path_, kOthers + stale + running_line);

  BootFacts found_stale;  // the records tell only how it ended, and its kernel
  found_stale.ended = BootEnd::kUnclean;
  found_stale.kernel = "6.1.0-17-amd64";
  BootFacts found_new = Facts(900, 100, 2, BootEnd::kClean, "boot-x");
  found_new.boot_type = BootType::kCold;
  BootFacts unknown_end = Facts(5, 0, 0, BootEnd::kUnknown, "boot-y");
  ASSERT_TRUE(StoreBootInfos({{"#2024-03-05 07:00:00#", found_stale},
                              {"#2024-03-07 07:00:00#", found_new},
                              {"#2024-03-08 07:00:00#", unknown_end}}));
  const std::string text = Text();
  EXPECT_EQ(text.substr(0, kOthers.size()), kOthers);
  EXPECT_EQ(text.substr(text.size() - running_line.size()), running_line);
  const auto boots = Boots();
  BootFacts merged = Facts(500, 20, 1, BootEnd::kUnclean, "boot-0");
  merged.kernel = "6.1.0-17-amd64";
  EXPECT_EQ(boots.at("#2024-03-05 07:00:00#"), merged);
  EXPECT_EQ(boots.at("#2024-03-07 07:00:00#"), found_new);
  EXPECT_EQ(boots.at("#2024-03-08 07:00:00#"), unknown_end);
  EXPECT_EQ(boots.size(), 5u);

  // The running program goes on writing its line in place after the import.
  const int replaces = Replaces();
  running.awake_seconds = 120;
  ASSERT_TRUE(WriteBootInfo(boot_, running));
  EXPECT_EQ(Replaces(), replaces);
  EXPECT_EQ(Text().size(), text.size());

  // Stored again, nothing changes: no write.
  ASSERT_TRUE(StoreBootInfos({{"#2024-03-07 07:00:00#", found_new}}));
  EXPECT_EQ(Replaces(), replaces);
}

}  // namespace
}  // namespace kestrova
