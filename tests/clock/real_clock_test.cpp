// The clock against the running system: the real tick counter and local
// time must agree with what the kernel says about the boot.
#ifdef __linux__

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "clock/Time_Functions.h"
#include "core/date_time.h"
#include "platform/platform.h"
#include "support/process_state.h"

namespace kestrova {
namespace {

double ProcUptimeSeconds() {
  std::ifstream in("/proc/uptime");
  double seconds = -1;
  in >> seconds;
  return seconds;
}

// The boot moment as local time, from the "btime" line of /proc/stat.
DateTime BootTime() {
  std::ifstream in("/proc/stat");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    long long seconds = 0;
    if (fields >> key >> seconds && key == "btime") {
      const time_t boot = static_cast<time_t>(seconds);
      std::tm tm{};
      localtime_r(&boot, &tm);
      return ToDateTime(CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, tm.tm_sec});
    }
  }
  return 0;
}

class RealClockTest : public testing::Test {
 protected:
  void SetUp() override {
    SetPlatformForTesting(nullptr);
    ResetProcessStateForTesting();
  }
  void TearDown() override { ResetProcessStateForTesting(); }
};

TEST_F(RealClockTest, UptimeAgreesWithTheKernel) {
  const double before = ProcUptimeSeconds();
  UpTimeTracker tracker;
  const int32_t uptime = ReadUpTime(tracker);
  const std::string text = UpTimeText();
  const double after = ProcUptimeSeconds();
  ASSERT_GE(before, 0);
  EXPECT_GE(uptime, before - 1) << "kernel " << before;
  EXPECT_LE(uptime, after + 1) << "kernel " << after;
  const int32_t from_text = DurationSeconds(text);
  EXPECT_GE(from_text, before - 1) << text;
  EXPECT_LE(from_text, after + 1) << text;
}

TEST_F(RealClockTest, StartAgreesWithTheKernelsBootTime) {
  const DateTime boot = BootTime();
  ASSERT_NE(boot, 0) << "no btime in /proc/stat";
  std::string line;
  SetStartTimeSink([&line](const std::string& text) { line = text; });
  const DateTime start = WindowsStarted();
  SetStartTimeSink(nullptr);
  EXPECT_LE(std::abs(start - boot) * 86400, 2.0) << "started " << start << ", kernel boot " << boot;
  EXPECT_EQ(line.rfind(kStartedCaption, 0), 0u) << line;
}

}  // namespace
}  // namespace kestrova

#endif  // __linux__
