#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "platform/platform.h"
#include "support/fake_platform.h"
#include "support/process_state.h"

namespace kestrova {
namespace {

class WindowsStartedTest : public testing::Test {
 protected:
  void SetUp() override {
    // Formats that show every field, so the text tells which moment was formatted.
    clock_.formats = FakePlatform::Formats::kDayFirst;
    SetPlatformForTesting(&clock_);
    ResetProcessStateForTesting();
    SetStartTimeSink([this](const std::string& line) { line_ = line; });
  }
  void TearDown() override {
    SetStartTimeSink(nullptr);
    SetPlatformForTesting(nullptr);
    ResetProcessStateForTesting();
  }

  FakePlatform clock_;
  std::optional<std::string> line_;
};

TEST_F(WindowsStartedTest, PresentTimeLessTheUptime) {
  const struct {
    const char* name;
    CivilTime now;
    int64_t uptime_ms;
    CivilTime start;
    const char* line;  // after the caption
  } cases[] = {
      {"five minutes",
       {2024, 3, 1, 10, 0, 0},
       300000,
       {2024, 3, 1, 9, 55, 0},
       "1/3/2024  09.55.00"},
      {"two days three hours",
       {2024, 3, 10, 12, 0, 0},
       (2 * 86400 + 3 * 3600) * 1000LL,
       {2024, 3, 8, 9, 0, 0},
       "8/3/2024  09.00.00"},
      {"zero", {2024, 3, 10, 12, 0, 0}, 0, {2024, 3, 10, 12, 0, 0}, "10/3/2024  12.00.00"},
      {"back over a leap day and a year",
       {2025, 1, 1, 0, 0, 30},
       306 * 86400000LL + 61000,
       {2024, 2, 29, 23, 59, 29},
       "29/2/2024  23.59.29"},
      {"half a second rounds to even",
       {2024, 3, 1, 10, 0, 0},
       2500,
       {2024, 3, 1, 9, 59, 58},
       "1/3/2024  09.59.58"},
      {"more than 49.7 days",
       {2024, 6, 30, 18, 30, 0},
       100 * 86400000LL + 3600000,
       {2024, 3, 22, 17, 30, 0},
       "22/3/2024  17.30.00"},
  };
  for (const auto& c : cases) {
    StartTracker = {};
    line_.reset();
    clock_.now = c.now;
    clock_.tick_ms = c.uptime_ms;
    const DateTime start = WindowsStarted();
    EXPECT_EQ(ToCivilTime(start), c.start) << c.name;
    EXPECT_NEAR(start, ToDateTime(c.start), 0.1 / 86400) << c.name;
    EXPECT_EQ(line_, kStartedCaption + std::string(c.line)) << c.name;
  }
}

TEST_F(WindowsStartedTest, ReadsOnlyTheStartTracker) {
  clock_.now = {2024, 3, 1, 10, 0, 0};
  clock_.tick_ms = -2147483000LL + (int64_t{1} << 32);  // counter already negative
  WindowsStarted();
  EXPECT_EQ(StartTracker.WrapCount, 1);
  EXPECT_EQ(DisplayTracker.WrapCount, 0);
  EXPECT_EQ(DisplayTracker.LastSeconds, 0);
  // 2147484 s before: 24 days 20:31:24.
  EXPECT_EQ(line_, std::string(kStartedCaption) + "5/2/2024  13.28.36");
}

TEST_F(WindowsStartedTest, TheBootInstantInTheZoneRulesOfItsDay) {
  // A zone one hour east of UTC that moves to two hours at 2024-03-31
  // 01:00 UTC, as central Europe does, and back at 2024-10-27 01:00 UTC.
  constexpr int64_t kSpring = 1711846800;
  constexpr int64_t kAutumn = 1729990800;
  clock_.utc_offset = [](int64_t t) { return t >= kSpring && t < kAutumn ? 7200 : 3600; };
  const struct {
    const char* name;
    int64_t boot;    // unix seconds
    int64_t uptime;  // seconds
    CivilTime start;
  } cases[] = {
      {"winter", kSpring - 3 * 3600, 3600, {2024, 3, 30, 23, 0, 0}},
      {"booted before the spring change, asked after it",
       kSpring - 3600,
       3 * 3600,
       {2024, 3, 31, 1, 0, 0}},
      {"booted before the autumn change, asked after it",
       kAutumn - 3600,
       3 * 3600,
       {2024, 10, 27, 2, 0, 0}},
      {"booted in the repeated hour", kAutumn + 1800, 3600, {2024, 10, 27, 2, 30, 0}},
  };
  for (const auto& c : cases) {
    StartTracker = {};
    clock_.SetUnixNow((c.boot + c.uptime) * 1000 + 400);
    clock_.tick_ms = c.uptime * 1000 + 400;
    EXPECT_EQ(ToCivilTime(WindowsStarted()), c.start) << c.name;
  }
}

TEST_F(WindowsStartedTest, NoSinkConnectedStillGivesTheStart) {
  SetStartTimeSink(nullptr);
  clock_.now = {2024, 3, 1, 10, 0, 0};
  clock_.tick_ms = 60000;
  EXPECT_EQ(ToCivilTime(WindowsStarted()), (CivilTime{2024, 3, 1, 9, 59, 0}));
  EXPECT_FALSE(line_.has_value());
}

}  // namespace
}  // namespace kestrova
