#include "clock/awake_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/process_state.h"

namespace kestrova {
namespace {

class AwakeClockTest : public testing::Test {
 protected:
  void SetUp() override {
    SetPlatformForTesting(&clocks_);
    ResetProcessStateForTesting();
  }
  void TearDown() override {
    SetPlatformForTesting(nullptr);
    ResetProcessStateForTesting();
  }

  // The two clocks at a moment: up `tick_ms`, of which `asleep_ms` asleep.
  void At(int64_t tick_ms, int64_t asleep_ms) {
    clocks_.tick_ms = tick_ms;
    clocks_.awake_ms = tick_ms - asleep_ms;
  }

  FakePlatform clocks_;
};

// One step of a run: the clocks at a reading, whether the system announced
// a resume before it, and what the reading gives.
struct Step {
  int64_t tick_ms;
  int64_t asleep_ms;
  int resumes;
  int64_t want_asleep_ms;
  int32_t want_sleeps;
};

TEST_F(AwakeClockTest, CountsSleepsFromTheClocksAndTheResumes) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"never slept", {{1000, 0, 0, 0, 0}, {61000, 0, 0, 0, 0}}},
      {"slept before the first reading",
       {{90000, 30000, 0, 30000, 1}, {91000, 30000, 0, 30000, 1}}},
      {"two sleeps between readings a second apart",
       {{1000, 0, 0, 0, 0},
        {3602000, 3600000, 0, 3600000, 1},
        {3603000, 3600000, 0, 3600000, 1},
        {3700000, 3690000, 0, 3690000, 2}}},
      // The clocks disagree by a few ms at their own granularity: no sleep,
      // and the asleep time never goes back.
      {"granularity is no sleep",
       {{1000, 15, 0, 15, 0}, {2000, 0, 0, 15, 0}, {3000, 31, 0, 31, 0}, {4000, 990, 0, 990, 0}}},
      {"a jump of exactly the threshold", {{1000, 0, 0, 0, 0}, {3000, kSleepJumpMs, 0, 1000, 1}}},
      // Announced resumes count one each, in place of the rise: two short
      // sleeps the clocks cannot tell apart, and one too short to see.
      {"announced resumes",
       {{1000, 0, 0, 0, 0}, {9000, 6000, 2, 6000, 2}, {10000, 6200, 1, 6200, 3}}},
      // The tick count a little behind the other clock's reading.
      {"awake ahead of the tick", {{1000, -5, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AwakeClock clock;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      SCOPED_TRACE(i);
      At(step.tick_ms, step.asleep_ms);
      for (int r = 0; r < step.resumes; ++r) clock.NoteResume();
      const AwakeReading reading = clock.Read();
      EXPECT_EQ(reading.asleep_ms, step.want_asleep_ms);
      EXPECT_EQ(reading.awake_ms + reading.asleep_ms, step.tick_ms);
      EXPECT_EQ(reading.sleeps, step.want_sleeps);
    }
  }
}

TEST_F(AwakeClockTest, AnEarlierProcessCountReplacesTheGuessBeforeTheFirstReading) {
  const struct {
    const char* name;
    int64_t asleep_at_start_ms;  // when this process first read the clocks
    int32_t earlier_sleeps;
    int64_t earlier_asleep_seconds;
    int32_t want;
  } cases[] = {
      // Three sleeps the earlier process saw; none since: the guess of one
      // for the time before the start gives way to them.
      {"nothing slept since", 7900, 3, 7, 3},
      {"slept again in between", 60000, 3, 7, 4},
      {"the earlier one saw none", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AwakeClock clock;
    At(100000, c.asleep_at_start_ms);
    clock.Read();
    // A sleep while this process runs stays counted.
    At(200000, c.asleep_at_start_ms + 5000);
    EXPECT_EQ(clock.Read().sleeps, c.asleep_at_start_ms >= kSleepJumpMs ? 2 : 1);
    clock.TakeEarlierCount(c.earlier_sleeps, c.earlier_asleep_seconds);
    clock.TakeEarlierCount(99, 0);  // only once
    EXPECT_EQ(clock.Read().sleeps, c.want + 1);
  }
}

TEST_F(AwakeClockTest, LiveFactsAreTheRunningBootsUntilTheSystemGoesDown) {
  clocks_.boot_identity = "0b5e";
  clocks_.kernel = "6.1.0-18-amd64";
  At(7200500, 3600400);
  BootFacts facts = LiveBootFacts();
  EXPECT_EQ(facts.identity, "0b5e");
  EXPECT_EQ(facts.awake_seconds, 3600);
  EXPECT_EQ(facts.asleep_seconds, 3600);
  EXPECT_EQ(facts.sleeps, 1);
  EXPECT_EQ(facts.ended, BootEnd::kRunning);
  EXPECT_EQ(facts.kernel, "6.1.0-18-amd64");
  EXPECT_EQ(facts.boot_type, BootType::kUnknown);

  NoteBootEnding(BootEnd::kClean, "reboot");
  facts = LiveBootFacts();
  EXPECT_EQ(facts.ended, BootEnd::kClean);
  EXPECT_EQ(facts.end_reason, "reboot");
}

}  // namespace
}  // namespace kestrova
