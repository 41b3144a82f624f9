// Known local times on any system: the fake platform of the files tests,
// with central European time (UTC+1, UTC+2 in the summer of 2024).
#pragma once

#include <cmath>
#include <cstdint>

#include "core/date_time.h"
#include "support/files_test_support.h"

namespace kestrova {

// 2024's summer time: from 2024-03-31 01:00 UTC to 2024-10-27 01:00 UTC.
constexpr int64_t kSummer2024From = 1711846800;
constexpr int64_t kSummer2024Until = 1729990800;

// The instant of a civil time read as UTC, seconds since 1970.
inline int64_t UtcSeconds(const CivilTime& time) {
  constexpr double kUnixEpoch = 25569;  // 1970-01-01 as a DateTime
  return static_cast<int64_t>(std::llround((ToDateTime(time) - kUnixEpoch) * 86400));
}

class CentralEuropeanPlatform : public FakePlatform {
 public:
  CivilTime LocalTimeAt(int64_t unix_seconds) override {
    const bool summer = unix_seconds >= kSummer2024From && unix_seconds < kSummer2024Until;
    const int64_t local = unix_seconds + (summer ? 7200 : 3600);
    return ToCivilTime(25569 + static_cast<double>(local) / 86400);
  }
};

// Files tests on that platform.
class BootsTest : public testing::Test {
 protected:
  void SetUp() override {
    platform_.executable_folder = folder_.folder();
    platform_.user_data_folder = (folder_.path() / "user" / "Kestrova" / "").string();
    SetPlatformForTesting(&platform_);
  }
  void TearDown() override { SetPlatformForTesting(nullptr); }

  TempFolder folder_;
  CentralEuropeanPlatform platform_;
};

}  // namespace kestrova
