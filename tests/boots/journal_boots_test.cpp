#include "boots/journal_boots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "boots/import_boots.h"
#include "boots/past_boots.h"
#include "support/boots_test_support.h"
#include "support/journal_fixture.h"

namespace kestrova {
namespace {

constexpr int64_t kSecondUs = 1000000;
constexpr int64_t kHourUs = 3600 * kSecondUs;

class JournalBootsTest : public BootsTest {
 protected:
  void SetUp() override {
    BootsTest::SetUp();
    if (!std::filesystem::exists(kJournalReceiver)) GTEST_SKIP() << kJournalReceiver << " missing";
    journal_ = folder_.path() / "journal";
  }

  void Write(const std::vector<FixtureBoot>& boots) {
    ASSERT_TRUE(WriteJournalFiles(journal_, boots)) << "the receiver failed";
  }

  std::filesystem::path journal_;
};

// 2024-03-01 08:00:00.750 UTC, a boot instant with a fraction of a second.
constexpr int64_t kMarch1Us = 1709280000 * kSecondUs + 750000;
constexpr int64_t kMarch5Us = 1709625600 * kSecondUs + 250000;  // 2024-03-05 08:00:00.25
const char kIdA[] = "0123456789abcdef0123456789abcdef";
const char kIdB[] = "fedcba9876543210fedcba9876543210";

TEST_F(JournalBootsTest, EachBootStartsAtItsFirstEntryAndWasLastSeenAtItsLast) {
  Write({
      // The clock was set forward a minute half an hour after the boot: the
      // first entry alone tells the instant.
      {kIdA,
       kMarch1Us,
       {{1200000}, {30 * kSecondUs}, {kHourUs, 60 * kSecondUs}, {10 * kHourUs, 60 * kSecondUs}}},
      {kIdB, kMarch5Us, {{900000}}},
  });
  const JournalBoots read = ReadJournalBoots(journal_.string());
  ASSERT_EQ(read.status, JournalBoots::Status::kRead);
  std::map<std::string, Boot> boots;
  for (const JournalBoot& boot : read.boots) boots[boot.id] = boot.boot;
  EXPECT_EQ(boots, (std::map<std::string, Boot>{
                       {kIdA, {1709280000, 1709280000 + 36060}},
                       {kIdB, {1709625600, 1709625601}},
                   }));
}

TEST_F(JournalBootsTest, TheBootTheSystemRunsInIsLeftOutEvenWhenItIsNotTheNewest) {
  // The system names it with dashes, which the journal leaves out.
  platform_.boot_identity = "01234567-89ab-cdef-0123-456789abcdef";
  const std::string current = kIdA;
  Write({
      {current, kMarch1Us, {{kSecondUs}, {kHourUs}}},
      {kIdB, kMarch5Us, {{kSecondUs}, {2 * kHourUs}}},
  });
  const PastBoots found = FindPastBoots(journal_.string());
  EXPECT_EQ(found.boots, (std::vector<Boot>{{1709625600, 1709625600 + 7200}}));

  const std::filesystem::path only_current_folder = folder_.path() / "only current";
  ASSERT_TRUE(WriteJournalFiles(only_current_folder, {{current, kMarch1Us, {{kSecondUs}}}}));
  const PastBoots only_current = FindPastBoots(only_current_folder.string());
  EXPECT_TRUE(only_current.boots.empty());
  EXPECT_EQ(only_current.problem, "the journal files in " + only_current_folder.string() +
                                      " hold no boot but the current one");
}

TEST_F(JournalBootsTest, FoldersWithoutBootsSayWhy) {
  std::filesystem::create_directories(journal_);
  const PastBoots empty = FindPastBoots(journal_.string());
  EXPECT_TRUE(empty.boots.empty());
  EXPECT_EQ(empty.problem, "the journal files in " + journal_.string() + " hold no boots");

  const std::string missing = (folder_.path() / "no such folder").string();
  const PastBoots none = FindPastBoots(missing);
  EXPECT_TRUE(none.boots.empty());
  EXPECT_EQ(none.problem.rfind("the journal files in " + missing + " cannot be opened (", 0), 0u)
      << none.problem;
}

TEST_F(JournalBootsTest, ImportFromJournalFilesIntoALogWithRecords) {
  Write({
      {kIdA, kMarch1Us, {{kSecondUs}, {5 * kHourUs}}},  // 09:00:00.75 to 14:00:00.75 local
      {kIdB, kMarch5Us, {{kSecondUs}, {kHourUs}}},      // 09:00:00.25 to 10:00:00.25 local
  });
  const std::string log_path = (folder_.path() / "Kestrova.log").string();
  const std::string earlier = "#2024-03-03 10:00:00#,#2024-03-03 11:00:00#,\"00:01:00:00\"\r\n";
  const std::string last = "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";
  WriteBytes(log_path, earlier + last);
  const ImportOptions options{false, journal_.string()};
  std::string out, err;
  EXPECT_EQ(RunImportBoots(options, out, err), 0) << err;
  EXPECT_EQ(ReadBytes(log_path),
            "#2024-03-01 09:00:00#,#2024-03-01 14:00:00#,\"00:05:00:00\"\r\n" + earlier +
                "#2024-03-05 09:00:00#,#2024-03-05 10:00:00#,\"00:01:00:00\"\r\n" + last);
  EXPECT_EQ(out, "Added 2 past boots (2024-03-01 to 2024-03-05) from the journal files in " +
                     journal_.string() + " to " + log_path + ".\n");

  std::string again;
  const std::string before = ReadBytes(log_path);
  EXPECT_EQ(RunImportBoots(options, again, err), 0);
  EXPECT_EQ(ReadBytes(log_path), before);
  EXPECT_EQ(again,
            "No past boots to add: the log already holds every boot in the journal "
            "files in " +
                journal_.string() + ".\n");
}

}  // namespace
}  // namespace kestrova
