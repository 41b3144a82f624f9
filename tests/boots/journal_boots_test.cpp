#include "boots/journal_boots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "boots/import_boots.h"
#include "boots/past_boots.h"
#include "support/boot_facts_print.h"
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

// A boot's entries written in the order they happen: the realtime clock
// runs on while the system sleeps, the monotonic clock does not.
class BootEntries {
 public:
  BootEntries(std::string id, int64_t instant_us) : boot_{std::move(id), instant_us, {}} {}

  BootEntries& At(int64_t monotonic_us, std::vector<std::string> fields = {}) {
    boot_.entries.push_back({monotonic_us, asleep_us_, std::move(fields)});
    return *this;
  }
  BootEntries& Kernel(int64_t monotonic_us, const std::string& message) {
    return At(monotonic_us, {"_TRANSPORT=kernel", "MESSAGE=" + message});
  }
  BootEntries& Sleep(int64_t monotonic_us, const std::string& kind, int64_t asleep_us) {
    At(monotonic_us, {"MESSAGE_ID=6bbd95ee977941e497c48be27c254128", "SLEEP=" + kind});
    asleep_us_ += asleep_us;
    return At(monotonic_us + kSecondUs,
              {"MESSAGE_ID=8811e6df2a8e40f58a94cea26f8ebf14", "SLEEP=" + kind});
  }
  BootEntries& ShutdownInitiated(int64_t monotonic_us) {
    return At(monotonic_us, {"MESSAGE_ID=98268866d1d54a499c4e98921d93bc40"});
  }
  operator FixtureBoot() const { return boot_; }

 private:
  FixtureBoot boot_;
  int64_t asleep_us_ = 0;
};

constexpr char kLinuxVersion[] =
    "Linux version 6.1.0-18-amd64 (debian-kernel@lists.debian.org) (gcc-12 (Debian 12.2.0-14) "
    "12.2.0) #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";

TEST_F(JournalBootsTest, EachBootsAwakeAndAsleepTimesSleepsKernelAndEnd) {
  const int64_t day = 86400 * kSecondUs;
  const char kClean[] = "00000000000000000000000000000001";
  const char kSlept[] = "00000000000000000000000000000002";
  const char kTwoPhases[] = "00000000000000000000000000000003";
  const char kRotated[] = "00000000000000000000000000000004";
  const char kNewest[] = "00000000000000000000000000000005";
  Write({
      BootEntries(kClean, kMarch1Us)
          .Kernel(0, kLinuxVersion)
          .At(5 * kSecondUs)
          .ShutdownInitiated(kHourUs)
          .At(kHourUs + 9 * kSecondUs + 400000),
      // Two suspends and a hibernation, then the power went: no shutdown.
      BootEntries(kSlept, kMarch1Us + day)
          .Kernel(0, kLinuxVersion)
          .Sleep(kHourUs, "suspend", 2 * kHourUs)
          .Sleep(2 * kHourUs, "suspend", kHourUs / 2)
          .Sleep(3 * kHourUs, "hibernate", 8 * kHourUs)
          .At(4 * kHourUs),
      // Suspended, woken by the alarm to hibernate at once: one sleep. A
      // line before the kernel's version, as some machines write.
      BootEntries(kTwoPhases, kMarch1Us + 2 * day)
          .Kernel(0, "Booting Linux on physical CPU 0x0000000000 [0x410fd083]")
          .Kernel(1000, "Linux version 6.6.15-2-arm64 (builder) #1 SMP")
          .Sleep(kHourUs, "suspend-then-hibernate", kHourUs)
          .Sleep(kHourUs + 3 * kSecondUs, "suspend-then-hibernate", 5 * kHourUs)
          .ShutdownInitiated(2 * kHourUs)
          .At(2 * kHourUs + kSecondUs),
      // Its start went with the oldest files: no crash can be told.
      BootEntries(kRotated, kMarch1Us + 3 * day).At(2 * kHourUs).At(3 * kHourUs),
      // The newest may still run, or its end may not be in the files yet.
      BootEntries(kNewest, kMarch1Us + 4 * day).Kernel(0, kLinuxVersion).At(kHourUs),
  });
  const JournalBoots read = ReadJournalBoots(journal_.string());
  ASSERT_EQ(read.status, JournalBoots::Status::kRead);
  std::map<std::string, BootFacts> facts;
  for (const JournalBoot& boot : read.boots) facts[boot.id] = boot.facts;

  const auto Facts = [](const char* id, int64_t awake, int64_t asleep, int32_t sleeps,
                        BootEnd ended, const char* kernel) {
    BootFacts f;
    f.identity = id;
    f.awake_seconds = awake;
    f.asleep_seconds = asleep;
    f.sleeps = sleeps;
    f.ended = ended;
    f.kernel = kernel;
    return f;
  };
  EXPECT_EQ(
      facts,
      (std::map<std::string, BootFacts>{
          {kClean, Facts(kClean, 3610, 0, 0, BootEnd::kClean, "6.1.0-18-amd64")},
          {kSlept,
           Facts(kSlept, 4 * 3600, 10 * 3600 + 1800, 3, BootEnd::kUnclean, "6.1.0-18-amd64")},
          {kTwoPhases, Facts(kTwoPhases, 7201, 6 * 3600, 1, BootEnd::kClean, "6.6.15-2-arm64")},
          {kRotated, Facts(kRotated, 3 * 3600, 0, 0, BootEnd::kUnknown, "")},
          {kNewest, Facts(kNewest, 3600, 0, 0, BootEnd::kUnknown, "6.1.0-18-amd64")},
      }));
  // Time awake and asleep make up the whole record, to the second.
  for (const JournalBoot& boot : read.boots) {
    EXPECT_EQ(*boot.facts.awake_seconds + *boot.facts.asleep_seconds,
              boot.boot.last_seen - boot.boot.start)
        << boot.id;
  }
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
  ASSERT_EQ(found.facts.size(), 1u);
  EXPECT_EQ(found.facts[0].identity, kIdB);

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
