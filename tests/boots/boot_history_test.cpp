#include "boots/boot_history.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/boots_test_support.h"

namespace kestrova {
namespace {

// Instants of local times in central Europe, winter and summer.
int64_t Winter(CivilTime local) { return UtcSeconds(local) - 3600; }
int64_t Summer(CivilTime local) { return UtcSeconds(local) - 7200; }

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

class BootHistoryTest : public BootsTest {};

TEST_F(BootHistoryTest, RecordsAreTheWritersRecordsAtTheLocalTimeOfEachInstant) {
  const struct {
    const char* name;
    Boot boot;
    const char* record;
  } cases[] = {
      {"an ordinary day",
       {Winter({2024, 3, 1, 8, 0, 0}), Winter({2024, 3, 1, 18, 0, 0})},
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n"},
      {"midnight times leave the time out",
       {Winter({2024, 3, 2, 0, 0, 0}), Winter({2024, 3, 5, 0, 0, 0})},
       "#2024-03-02#,#2024-03-05#,\"03:00:00:00\"\r\n"},
      // Twelve real hours; the clocks went forward one hour in between.
      {"across the change to summer time",
       {Winter({2024, 3, 30, 22, 0, 0}), Summer({2024, 3, 31, 11, 0, 0})},
       "#2024-03-30 22:00:00#,#2024-03-31 11:00:00#,\"00:12:00:00\"\r\n"},
      {"a hundred days",
       {Winter({2024, 1, 1, 9, 0, 0}), Winter({2024, 1, 1, 9, 0, 1}) + 100 * kDay},
       "#2024-01-01 09:00:00#,#2024-04-10 10:00:01#,\"100:00:00:01\"\r\n"},
      {"last seen before the start (the clock was set back) counts no time",
       {Winter({2024, 3, 1, 8, 0, 0}), Winter({2024, 3, 1, 7, 0, 0})},
       "#2024-03-01 08:00:00#,#2024-03-01 08:00:00#,\"00:00:00:00\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BootRecordText(c.boot), c.record);
  }
}

// Records already in a log, and the boots the system kept.
constexpr std::string_view kLineA =
    "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\r\n";
constexpr std::string_view kDamaged = "#2024-03-0 8:00#,\"00:0\r\n";
constexpr std::string_view kLineB =
    "#2024-03-05 09:00:00#,#2024-03-05 17:00:00#,\"00:08:00:00\"\r\n";
constexpr std::string_view kLineC =
    "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\r\n";

// Built when used: the date conversion is not ready before main.
Boot Feb20() { return {Winter({2024, 2, 20, 10, 0, 0}), Winter({2024, 2, 20, 20, 0, 0})}; }
constexpr std::string_view kFeb20Record =
    "#2024-02-20 10:00:00#,#2024-02-20 20:00:00#,\"00:10:00:00\"\r\n";
Boot Mar3() { return {Winter({2024, 3, 3, 7, 0, 0}), Winter({2024, 3, 3, 7, 30, 0})}; }
constexpr std::string_view kMar3Record =
    "#2024-03-03 07:00:00#,#2024-03-03 07:30:00#,\"00:00:30:00\"\r\n";
Boot Mar7() { return {Winter({2024, 3, 7, 23, 0, 0}), Winter({2024, 3, 8, 1, 0, 0})}; }
constexpr std::string_view kMar7Record =
    "#2024-03-07 23:00:00#,#2024-03-08 01:00:00#,\"00:02:00:00\"\r\n";
Boot Mar12() { return {Winter({2024, 3, 12, 6, 0, 0}), Winter({2024, 3, 12, 6, 0, 9})}; }
constexpr std::string_view kMar12Record =
    "#2024-03-12 06:00:00#,#2024-03-12 06:00:09#,\"00:00:00:09\"\r\n";

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

TEST_F(BootHistoryTest, NewRecordsGoBeforeTheFirstLineThatStartsLaterAndOldLinesStay) {
  const std::string log = Joined({kLineA, kDamaged, kLineB, kLineC});
  const std::vector<Boot> boots = {
      Mar12(),
      Mar3(),
      // B's boot as the system saw it, 4 seconds off: already there.
      {Winter({2024, 3, 5, 9, 0, 4}), Winter({2024, 3, 5, 17, 0, 0})},
      Feb20(),
      Mar7(),
      {Mar3().start + 2, Mar3().last_seen},  // the same boot twice in the list
  };
  const MergedLog merged = MergeBoots(log, boots);
  // Mar 3 follows the damaged line, which starts nothing; Mar 12 starts
  // after every line.
  EXPECT_EQ(merged.text, Joined({kFeb20Record, kLineA, kDamaged, kMar3Record, kLineB, kMar7Record,
                                 kLineC, kMar12Record}));
  EXPECT_EQ(merged.added, (std::vector<Boot>{Feb20(), Mar3(), Mar7(), Mar12()}));
  EXPECT_EQ(merged.records,
            (std::vector<std::string>{std::string(kFeb20Record), std::string(kMar3Record),
                                      std::string(kMar7Record), std::string(kMar12Record)}));

  // A second import finds every boot there.
  const MergedLog again = MergeBoots(merged.text, boots);
  EXPECT_TRUE(again.added.empty());
  EXPECT_EQ(again.text, merged.text);
}

TEST_F(BootHistoryTest, EveryShapeOfLogKeepsItsBytes) {
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string log;
    std::vector<Boot> boots;
    std::string expected;
  } cases[] = {
      {"no log yet", "", {Mar7(), Feb20()}, Joined({kFeb20Record, kMar7Record})},
      {"a byte-order mark stays first",
       mark + std::string(kLineC),
       {Feb20()},
       mark + Joined({kFeb20Record, kLineC})},
      {"a last line cut off mid-line is ended before a later record",
       Joined({kLineA, "#2024-03-10 09:00:00#,#2024-03-10 1"}),
       {Mar12(), Mar7()},
       Joined({kLineA, kMar7Record, "#2024-03-10 09:00:00#,#2024-03-10 1\r\n", kMar12Record})},
      {"the last line an older boot's record: later boots follow it",
       Joined({kLineA, kLineB}),
       {Mar12(), Mar3(), Mar7()},
       Joined({kLineA, kMar3Record, kLineB, kMar7Record, kMar12Record})},
      {"blank lines after the last line stay after it",
       Joined({kLineA, kLineC, "\r\n  \r\n"}),
       {Mar7(), Mar12()},
       Joined({kLineA, kMar7Record, kLineC, "\r\n  \r\n", kMar12Record})},
      {"lone LF line ends",
       "#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\n"
       "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\n",
       {Mar7()},
       Joined({"#2024-03-01 08:00:00#,#2024-03-01 18:00:00#,\"00:10:00:00\"\n", kMar7Record,
               "#2024-03-10 09:00:00#,#2024-03-10 12:00:00#,\"00:03:00:00\"\n"})},
      {"a log of blanks only is ended before the records",
       "  ",
       {Feb20()},
       Joined({"  \r\n", kFeb20Record})},
      {"lines out of order: before the first that starts later",
       Joined({kLineB, kLineA, kLineC}),
       {Mar3()},
       Joined({kMar3Record, kLineB, kLineA, kLineC})},
      {"the last line a damaged one",
       Joined({kLineA, kDamaged}),
       {Mar12()},
       Joined({kLineA, kDamaged, kMar12Record})},
      {"times no record can hold are left out",
       std::string(kLineA),
       {{UtcSeconds({9999, 12, 31, 23, 30, 0}), UtcSeconds({9999, 12, 31, 23, 30, 0})},
        {Feb20().start, Feb20().start + (int64_t{1} << 31)}},
       std::string(kLineA)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MergeBoots(c.log, c.boots).text, c.expected);
  }
}

TEST_F(BootHistoryTest, TheCurrentBootAndAnyLaterOneAreLeftOut) {
  const int64_t now_booted = Winter({2024, 3, 10, 9, 0, 0});
  const std::vector<Boot> boots = {
      {now_booted - 61, now_booted - 30},  // ended half a minute before this boot
      {now_booted - 60, now_booted},       // this boot, written a minute early
      {now_booted + 5, now_booted + 600},  // this boot, written as it started
  };
  EXPECT_EQ(WithoutCurrentBoot(boots, now_booted), (std::vector<Boot>{boots[0]}));
}

TEST(FloorDivideTest, RoundsTowardNegativeInfinity) {
  EXPECT_EQ(FloorDivide(2500, 1000), 2);
  EXPECT_EQ(FloorDivide(-2500, 1000), -3);
  EXPECT_EQ(FloorDivide(-3000, 1000), -3);
}

}  // namespace
}  // namespace kestrova
