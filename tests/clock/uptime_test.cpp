#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/process_state.h"

namespace kestrova {
namespace {

constexpr int64_t kCycleMs = int64_t{1} << 32;
constexpr int64_t kDayMs = 86400000;

class UpTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    SetPlatformForTesting(&ticks_);
    ResetProcessStateForTesting();
  }
  void TearDown() override {
    SetPlatformForTesting(nullptr);
    ResetProcessStateForTesting();
  }

  // Moves the 64-bit count forward to the next moment at which the 32-bit
  // counter, read as signed, shows `reading`.
  void Counter(int32_t reading) {
    const int64_t low = static_cast<uint32_t>(reading);
    int64_t next = (ticks_.tick_ms & ~(kCycleMs - 1)) | low;
    if (next < ticks_.tick_ms) next += kCycleMs;
    ticks_.tick_ms = next;
  }

  FakePlatform ticks_;
};

TEST_F(UpTimeTest, TickSecondsRoundHalfToEven) {
  const struct {
    int32_t ms;
    int32_t seconds;
  } cases[] = {{0, 0},    {499, 0},  {500, 0},  {501, 1},
               {1500, 2}, {2500, 2}, {3500, 4}, {90061000, 90061}};
  for (const auto& c : cases) {
    UpTimeTracker tracker;
    ticks_.tick_ms = c.ms;
    EXPECT_EQ(ReadUpTime(tracker), c.seconds) << "counter " << c.ms;
    EXPECT_EQ(tracker.LastSeconds, c.seconds) << "counter " << c.ms;
    EXPECT_EQ(tracker.WrapCount, 0) << "counter " << c.ms;
  }
}

TEST_F(UpTimeTest, FirstReadingGivesTheText) {
  Counter(90061000);
  EXPECT_EQ(UpTimeText(), "01:01:01:01");
}

TEST_F(UpTimeTest, FirstReadingAlreadyNegativeCountsOneWrap) {
  Counter(-2147483000);
  EXPECT_EQ(UpTimeText(), "24:20:31:24");
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
  EXPECT_EQ(DisplayTracker.LastSeconds, -2147483);
}

TEST_F(UpTimeTest, SignedWrapAddsOneCycle) {
  Counter(2147483000);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 2147483);
  EXPECT_EQ(DisplayTracker.WrapCount, 0);
  Counter(-2147482000);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 2147485);
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
}

TEST_F(UpTimeTest, ReturnToZeroAddsNoWrap) {
  Counter(-1000);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 4294966);
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
  Counter(0);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 4294967);
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
  Counter(1000);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 4294968);
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
}

// s is rounded before the cycle's .296 is added, so the uptime steps back a
// second at the signed wrap. That is how the count has always behaved.
TEST_F(UpTimeTest, StepsBackOneSecondAtTheSignedWrap) {
  Counter(2147483647);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 2147484);
  Counter(-2147483647 - 1);
  EXPECT_EQ(ReadUpTime(DisplayTracker), 2147483);
}

TEST_F(UpTimeTest, TrackersCountApart) {
  Counter(2147480000);
  UpTimeText();
  int16_t d, h, m, s;
  subUpTimeParts(d, h, m, s);
  Counter(-2147480000);
  UpTimeText();
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
  EXPECT_EQ(StartTracker.WrapCount, 0);
  EXPECT_EQ(StartTracker.LastSeconds, 2147480);

  subUpTimeParts(d, h, m, s);
  EXPECT_EQ(StartTracker.WrapCount, 1);
  // 2147487 s: 24 days 20:31:27.
  EXPECT_EQ((DurationParts{d, h, m, s}), (DurationParts{24, 20, 31, 27}));
}

// The tracker must stay within a second of the true uptime however it is read:
// often, rarely, starting late, across several wraps, without counting a wrap
// twice when both the fall and the 64-bit count report it.
TEST_F(UpTimeTest, StaysWithinASecondOfTheTrueUptime) {
  const struct {
    const char* name;
    int64_t first_ms;
    int64_t step_ms;
    int readings;
  } cases[] = {
      {"every 7 minutes from boot for 160 days", 0, 420017, 33000},
      {"every 10.3 days from boot", 0, 10 * kDayMs + 25920123, 30},
      {"every 51 days from boot", 0, 51 * kDayMs + 12345, 12},
      {"started after 60 days, every 3 minutes", 60 * kDayMs, 180013, 40000},
      {"started after 30 days, every 49.7 days and a bit", 30 * kDayMs, kCycleMs + 1001, 15},
      {"started after 20 days, just under a cycle apart", 20 * kDayMs, kCycleMs - 300, 15},
      {"every second around the signed wrap", (int64_t{1} << 31) - 20000, 1000, 40},
      {"every second around the return to zero", kCycleMs - 20000, 1000, 40},
  };
  for (const auto& c : cases) {
    UpTimeTracker tracker;
    int64_t ms = c.first_ms;
    for (int i = 0; i < c.readings; ++i, ms += c.step_ms) {
      ticks_.tick_ms = ms;
      const int32_t uptime = ReadUpTime(tracker);
      const double truth = ms / 1000.0;
      ASSERT_LE(std::abs(uptime - truth), 1.0)
          << c.name << ": reading " << i << " at " << ms << " ms gave " << uptime;
    }
  }
}

TEST_F(UpTimeTest, FirstReadingAfterSixtyDays) {
  ticks_.tick_ms = 60 * kDayMs;
  EXPECT_EQ(UpTimeText(), "60:00:00:00");
  EXPECT_EQ(DisplayTracker.WrapCount, 1);
}

TEST_F(UpTimeTest, GapOfTwoCyclesIsNotLost) {
  ticks_.tick_ms = 1000000;
  EXPECT_EQ(ReadUpTime(DisplayTracker), 1000);
  ticks_.tick_ms += 2 * kCycleMs;  // the 32-bit counter shows the same value again
  EXPECT_EQ(ReadUpTime(DisplayTracker), 8590935);
  EXPECT_EQ(DisplayTracker.WrapCount, 2);
}

TEST_F(UpTimeTest, StartTrackerReadRarelyKeepsWholeCycles) {
  // Read at start-up and again at exit 100 days later, as the log does.
  ticks_.tick_ms = 5 * kDayMs;
  int16_t d, h, m, s;
  subUpTimeParts(d, h, m, s);
  EXPECT_EQ(d, 5);
  ticks_.tick_ms = 105 * kDayMs + 3723000;
  subUpTimeParts(d, h, m, s);
  EXPECT_EQ((DurationParts{d, h, m, s}), (DurationParts{105, 1, 2, 3}));
}

TEST_F(UpTimeTest, UptimeBeyond32BitSecondsOverflows) {
  ticks_.tick_ms = (int64_t{1} << 31) * 1000 + 5000;
  EXPECT_THROW(ReadUpTime(DisplayTracker), OverflowError);
}

}  // namespace
}  // namespace kestrova
