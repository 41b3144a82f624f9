#include "stats/report_days.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/process_state.h"

namespace kestrova {
namespace {

// Each test starts with the periods not yet taken and no window connected.
class ReportDaysTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    ResetProcessStateForTesting();
    SetReportDaysSource(nullptr);
  }

  // Connects boxes holding `boxes`, counting how often each is read.
  void ConnectBoxes() {
    SetReportDaysSource([this](int index) {
      ++reads_[index];
      return boxes_[index];
    });
  }

  std::array<std::string, 2> boxes_{"7", "30"};
  std::array<int, 2> reads_{0, 0};
};

TEST_F(ReportDaysTest, FillsFromTheBoxesRoundedHalfToEven) {
  const struct {
    const char* box;
    int16_t expected;
  } cases[] = {
      {"7", 7},
      {" 30", 30},
      {"7.5", 8},
      {"6.5", 6},
      {"-5", -5},
      {"&H10", 16},
      {"1e3", 1000},
      {"14 days", 14},
      {"32767.4", 32767},
      {"-32768", -32768},
      {"0", 0},
      {"", 0},
      {"abc", 0},
      // A number that does not fit 16 bits is not taken: the period stays 0.
      {"32767.5", 0},
      {"40000", 0},
      {"-32769", 0},
      {"1e999", 0},
  };
  ConnectBoxes();
  for (const auto& c : cases) {
    ReportDays = {0, 0};
    boxes_ = {c.box, c.box};
    int16_t short_days = 99;
    int16_t long_days = 99;
    subReportDays(short_days, long_days, 1);
    EXPECT_EQ(short_days, c.expected) << "box \"" << c.box << "\"";
    EXPECT_EQ(long_days, c.expected) << "box \"" << c.box << "\"";
    EXPECT_EQ(ReportDays[0], c.expected) << "box \"" << c.box << "\"";
  }
}

TEST_F(ReportDaysTest, WithoutBoxesThePeriodsStayZero) {
  int16_t short_days = 99;
  int16_t long_days = 99;
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 0);
  EXPECT_EQ(long_days, 0);
}

TEST_F(ReportDaysTest, APeriodOfZeroIsTakenFromItsBoxOnEveryCall) {
  boxes_ = {"0", "30"};
  ConnectBoxes();
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(reads_[0], 2);
  EXPECT_EQ(reads_[1], 1);  // 30 was taken and is not read again

  boxes_ = {"40000", "60"};  // does not fit: still not taken
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 0);
  EXPECT_EQ(long_days, 30);

  boxes_[0] = "14";
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 14);
  EXPECT_EQ(reads_[0], 4);
}

TEST_F(ReportDaysTest, ModeTwoStoresAndStoringZeroRereadsTheBox) {
  ConnectBoxes();
  int16_t short_days = -5;
  int16_t long_days = 60;
  subReportDays(short_days, long_days, 2);
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{-5, 60}));

  short_days = 0;
  subReportDays(short_days, long_days, 2);
  EXPECT_EQ(ReportDays[0], 0);
  boxes_[0] = "21";
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 21);
  EXPECT_EQ(long_days, 60);
}

TEST_F(ReportDaysTest, ModeTwoFillsFirstThenStores) {
  // The fill reads the boxes before the store overwrites the periods.
  ConnectBoxes();
  int16_t short_days = 3;
  int16_t long_days = 4;
  subReportDays(short_days, long_days, 2);
  EXPECT_EQ(reads_, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{3, 4}));
}

TEST_F(ReportDaysTest, OtherModesOnlyFill) {
  ConnectBoxes();
  for (int16_t mode : {0, 3, -1}) {
    ReportDays = {0, 0};
    int16_t short_days = 11;
    int16_t long_days = 12;
    subReportDays(short_days, long_days, mode);
    EXPECT_EQ(short_days, 11) << "mode " << mode;
    EXPECT_EQ(long_days, 12) << "mode " << mode;
    EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{7, 30})) << "mode " << mode;
  }
}

// Stands in for the statistics window: the first read of a box creates it
// with its design values and connects it again; its creation recomputes,
// which reads the periods itself and rewrites the boxes from them.
class FakeStatsWindow {
 public:
  void Connect() {
    // The captured text makes the callable own heap memory, which it reads
    // after the box: a callable replaced while it runs would read freed memory.
    SetReportDaysSource([this, name = std::string(64, 'w')](int index) {
      std::string text = Box(index);
      EXPECT_EQ(name.size(), 64u);
      return text;
    });
  }

  std::string Box(int index) {
    if (!created_) Create();
    return boxes_[index];
  }

  int creations() const { return creations_; }
  const std::array<std::string, 2>& boxes() const { return boxes_; }

 private:
  void Create() {
    created_ = true;
    ++creations_;
    boxes_ = {"7", "30"};
    Connect();
    int16_t short_days = 0;
    int16_t long_days = 0;
    subReportDays(short_days, long_days, 1);  // the scan's periods
    subReportDays(short_days, long_days, 1);  // the captions and boxes
    boxes_ = {" " + std::to_string(short_days), " " + std::to_string(long_days)};
  }

  bool created_ = false;
  int creations_ = 0;
  std::array<std::string, 2> boxes_;
};

TEST_F(ReportDaysTest, ABoxThatCreatesTheWindowFillsAgainInside) {
  FakeStatsWindow window;
  window.Connect();
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 7);
  EXPECT_EQ(long_days, 30);
  EXPECT_EQ(window.creations(), 1);
  EXPECT_EQ(window.boxes(), (std::array<std::string, 2>{" 7", " 30"}));
}

TEST_F(ReportDaysTest, AStoredLongPeriodSurvivesTheWindowsCreation) {
  FakeStatsWindow window;
  window.Connect();
  ReportDays[1] = 60;
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 7);
  EXPECT_EQ(long_days, 60);
  EXPECT_EQ(window.boxes(), (std::array<std::string, 2>{" 7", " 60"}));
}

}  // namespace
}  // namespace kestrova
