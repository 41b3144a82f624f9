#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "platform/platform.h"
#include "support/fake_platform.h"

namespace kestrova {
namespace {

class WindowsStartedTest : public testing::Test {
 protected:
  void SetUp() override {
    // Formats that show every field, so the text tells which moment was formatted.
    clock_.formats = FakePlatform::Formats::kDayFirst;
    SetPlatformForTesting(&clock_);
    DisplayTracker = {};
    StartTracker = {};
    SetStartTimeSink([this](const std::string& line) { line_ = line; });
  }
  void TearDown() override {
    SetStartTimeSink(nullptr);
    SetPlatformForTesting(nullptr);
    DisplayTracker = {};
    StartTracker = {};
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
    const char* line;
  } cases[] = {
      {"five minutes",
       {2024, 3, 1, 10, 0, 0},
       300000,
       {2024, 3, 1, 9, 55, 0},
       "Windows started: 1/3/2024  09.55.00"},
      {"two days three hours",
       {2024, 3, 10, 12, 0, 0},
       (2 * 86400 + 3 * 3600) * 1000LL,
       {2024, 3, 8, 9, 0, 0},
       "Windows started: 8/3/2024  09.00.00"},
      {"zero",
       {2024, 3, 10, 12, 0, 0},
       0,
       {2024, 3, 10, 12, 0, 0},
       "Windows started: 10/3/2024  12.00.00"},
      {"back over a leap day and a year",
       {2025, 1, 1, 0, 0, 30},
       306 * 86400000LL + 61000,
       {2024, 2, 29, 23, 59, 29},
       "Windows started: 29/2/2024  23.59.29"},
      {"half a second rounds to even",
       {2024, 3, 1, 10, 0, 0},
       2500,
       {2024, 3, 1, 9, 59, 58},
       "Windows started: 1/3/2024  09.59.58"},
      {"more than 49.7 days",
       {2024, 6, 30, 18, 30, 0},
       100 * 86400000LL + 3600000,
       {2024, 3, 22, 17, 30, 0},
       "Windows started: 22/3/2024  17.30.00"},
  };
  for (const auto& c : cases) {
    StartTracker = {};
    line_.reset();
    clock_.now = c.now;
    clock_.tick_ms = c.uptime_ms;
    const DateTime start = WindowsStarted();
    EXPECT_EQ(ToCivilTime(start), c.start) << c.name;
    EXPECT_NEAR(start, ToDateTime(c.start), 0.1 / 86400) << c.name;
    EXPECT_EQ(line_, c.line) << c.name;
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
  EXPECT_EQ(line_, "Windows started: 5/2/2024  13.28.36");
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
