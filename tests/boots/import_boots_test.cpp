#include "boots/import_boots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/boot_info_file.h"
#include "support/boots_test_support.h"

namespace kestrova {
namespace {

int64_t Winter(CivilTime local) { return UtcSeconds(local) - 3600; }

class ImportBootsTest : public BootsTest {
 protected:
  void SetUp() override {
    BootsTest::SetUp();
    log_path_ = (folder_.path() / "Kestrova.log").string();
    found_.source = "the test journal";
    found_.boots = {
        {Winter({2024, 3, 7, 23, 0, 0}), Winter({2024, 3, 8, 1, 0, 0})},
        {Winter({2024, 2, 20, 10, 0, 0}), Winter({2024, 2, 20, 20, 0, 0})},
    };
  }

  int Import(bool dry_run) {
    out_.clear();
    err_.clear();
    return ImportPastBoots(found_, dry_run, out_, err_);
  }

  std::string log_path_;
  PastBoots found_;
  std::string out_;
  std::string err_;
};

constexpr char kFeb20[] = "#2024-02-20 10:00:00#,#2024-02-20 20:00:00#,\"00:10:00:00\"";
constexpr char kMar7[] = "#2024-03-07 23:00:00#,#2024-03-08 01:00:00#,\"00:02:00:00\"";
constexpr char kLast[] = "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";

TEST_F(ImportBootsTest, AddsTheRecordsAndSaysHowManyFromWhenToWhen) {
  WriteBytes(log_path_, kLast);
  EXPECT_EQ(Import(false), 0);
  EXPECT_EQ(ReadBytes(log_path_), std::string(kFeb20) + "\r\n" + kMar7 + "\r\n" + kLast);
  EXPECT_EQ(out_, "Added 2 past boots (2024-02-20 to 2024-03-07) from the test journal to " +
                      log_path_ + ".\n");

  EXPECT_EQ(Import(false), 0);
  EXPECT_EQ(out_, "No past boots to add: the log already holds every boot in the test journal.\n");
  EXPECT_EQ(platform_.replace_calls, 1);
}

TEST_F(ImportBootsTest, TheRunningBootsRecordStaysAfterEveryPastBoot) {
  // This boot's record, from a start when the clock was days behind: its
  // start lies before a past boot's. The boot file names this boot.
  const std::string running = "#2024-03-05 09:00:00#,#2024-03-05 12:00:00#,\"00:03:00:00\"\r\n";
  const std::string note = "a note\r\n";
  WriteBytes(folder_.path() / "Kestrova.boot", "boot-now\r\n" + running);
  const struct {
    const char* name;
    const char* identity;
    std::string expected;
  } cases[] = {
      {"this boot", "boot-now", std::string(kFeb20) + "\r\n" + kMar7 + "\r\n" + running + note},
      // The record is a past boot's: start order alone places the others.
      {"another boot", "boot-later",
       std::string(kFeb20) + "\r\n" + running + note + kMar7 + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_.boot_identity = c.identity;
    WriteBytes(log_path_, running + note);
    EXPECT_EQ(Import(false), 0);
    EXPECT_EQ(ReadBytes(log_path_), c.expected);
  }
}

TEST_F(ImportBootsTest, ANewLogHoldsOnlyTheImportedRecordsAndANoteIsPassedOn) {
  found_.boots.resize(1);
  found_.note = "the system journal is for root";
  EXPECT_EQ(Import(false), 0);
  EXPECT_EQ(ReadBytes(log_path_), std::string(kMar7) + "\r\n");
  EXPECT_EQ(out_, "Added 1 past boot (2024-03-07) from the test journal to " + log_path_ +
                      " (the system journal is for root).\n");
}

TEST_F(ImportBootsTest, ADryRunPrintsTheRecordsAndWritesNothing) {
  WriteBytes(log_path_, kLast);
  EXPECT_EQ(Import(true), 0);
  EXPECT_EQ(out_, std::string(kFeb20) + "\n" + kMar7 + "\n");
  EXPECT_EQ(err_,
            "Would add 2 past boots (2024-02-20 to 2024-03-07) from the test journal. "
            "Nothing was written.\n");
  EXPECT_EQ(ReadBytes(log_path_), kLast);
  EXPECT_EQ(platform_.replace_calls, 0);
}

TEST_F(ImportBootsTest, WhatTheRecordsTellOfEachBootGoesToTheCompanion) {
  const std::string companion_path = (folder_.path() / "Kestrova.bootinfo").string();
  // The log holds the first boot already, from a start two seconds off the
  // records'; an earlier process of it left a line that still says running.
  const std::string held = "#2024-02-20 10:00:02#,#2024-02-20 20:00:00#,\"00:09:59:58\"\r\n";
  WriteBytes(log_path_, held + kLast);
  platform_.boot_identity = "boot-now";
  BootFacts stale;
  stale.identity = "boot-a";
  stale.awake_seconds = 100;
  stale.sleeps = 0;
  stale.ended = BootEnd::kRunning;
  BootFacts running = stale;
  running.identity = "boot-now";
  const std::string running_line = BootInfoLine({"#2024-03-10 09:00:00#", running});
  WriteBytes(companion_path,
             BootInfoLine({"#2024-02-20 10:00:02#", stale}) + "a damaged line\r\n" + running_line);

  BootFacts first;
  first.awake_seconds = 30000;
  first.asleep_seconds = 6000;
  first.sleeps = 2;
  first.ended = BootEnd::kClean;
  first.kernel = "6.1.0-17-amd64";
  first.end_reason = "poweroff";
  BootFacts second;
  second.ended = BootEnd::kUnclean;
  second.boot_type = BootType::kFastStartup;
  found_.facts = {second, first};  // in the order of found_.boots

  // A dry run stores nothing either.
  EXPECT_EQ(Import(true), 0);
  EXPECT_EQ(ReadBytes(companion_path).substr(0, 20), "#2024-02-20 10:00:02");

  EXPECT_EQ(Import(false), 0);
  std::vector<BootInfo> lines;
  ReadBootInfoFile(companion_path, [&](BootInfo&& info) { lines.push_back(std::move(info)); });
  ASSERT_EQ(lines.size(), 3u) << ReadBytes(companion_path);
  BootFacts merged = first;
  merged.identity = "boot-a";
  EXPECT_EQ(lines[0], (BootInfo{"#2024-02-20 10:00:02#", merged}));
  EXPECT_EQ(lines[1], (BootInfo{"#2024-03-07 23:00:00#", second}));
  EXPECT_EQ(lines[2], (BootInfo{"#2024-03-10 09:00:00#", running}));
  const std::string text = ReadBytes(companion_path);
  EXPECT_NE(text.find("a damaged line\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - running_line.size()), running_line);

  // Nothing to add to the log: what the records tell is stored all the same.
  found_.facts[1].kernel = "6.1.0-18-amd64";
  EXPECT_EQ(Import(false), 0);
  EXPECT_NE(ReadBytes(companion_path).find("6.1.0-18-amd64"), std::string::npos);

  // A companion that cannot be written changes nothing of the import.
  std::filesystem::remove(companion_path);
  std::filesystem::create_directory(companion_path);
  WriteBytes(log_path_, kLast);
  EXPECT_EQ(Import(false), 0);
  EXPECT_EQ(ReadBytes(log_path_), std::string(kFeb20) + "\r\n" + kMar7 + "\r\n" + kLast);
  EXPECT_EQ(err_, "");
}

TEST_F(ImportBootsTest, NoBootsFoundSaysWhy) {
  found_.boots.clear();
  found_.problem = "the journal holds no boots";
  EXPECT_EQ(Import(false), 0);
  EXPECT_EQ(out_, "No past boots to add: the journal holds no boots.\n");
  EXPECT_FALSE(std::filesystem::exists(log_path_));
}

TEST_F(ImportBootsTest, ALogThatCannotBeReadOrWrittenStaysAsItWas) {
  // Something at the log's path that is no file.
  std::filesystem::create_directory(log_path_);
  EXPECT_EQ(Import(false), 1);
  EXPECT_EQ(err_, "Cannot read " + log_path_ + ". Nothing was changed.\n");
  EXPECT_EQ(platform_.replace_calls, 0);
  std::filesystem::remove(log_path_);

  WriteBytes(log_path_, kLast);
  platform_.fail_replace = true;
  EXPECT_EQ(Import(false), 1);
  EXPECT_EQ(err_, "Cannot write " + log_path_ + ". It was left as it was.\n");
  EXPECT_EQ(out_, "");
  EXPECT_EQ(ReadBytes(log_path_), kLast);
}

TEST_F(ImportBootsTest, WhileAnotherCopyRunsNothingIsReadOrWritten) {
  WriteBytes(log_path_, kLast);
  platform_.claim_single_instance = false;
  std::string out, err;
  EXPECT_EQ(RunImportBoots(ImportOptions{}, out, err), 1);
  EXPECT_EQ(err, "Kestrova is running: end it, then import again. Nothing was changed.\n");
  EXPECT_EQ(out, "");
  EXPECT_EQ(ReadBytes(log_path_), kLast);
  EXPECT_EQ(platform_.replace_calls, 0);
}

#ifdef _WIN32
// The real System event log, as far as this machine has one: the command
// runs to its end and its line matches what it did.
TEST_F(ImportBootsTest, TheSystemEventLogIsReadToTheEnd) {
  std::string out, err;
  EXPECT_EQ(RunImportBoots(ImportOptions{}, out, err), 0) << err;
  RecordProperty("said", out);
  if (out.rfind("No past boots to add: the System event log", 0) == 0) {
    EXPECT_FALSE(std::filesystem::exists(log_path_));
  } else {
    EXPECT_EQ(out.rfind("Added ", 0), 0u) << out;
    EXPECT_TRUE(std::filesystem::exists(log_path_));
  }

  std::string journal_out, journal_err;
  EXPECT_EQ(RunImportBoots(ImportOptions{false, "C:\\"}, journal_out, journal_err), 2);
}
#endif

}  // namespace
}  // namespace kestrova
