// The settings file applied through the controls at start-up, and saved
// from them at exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values.h"
#include "support/main_window_test_support.h"

namespace kestrova::main_window_test {
namespace {

using gui::Rect;

class SettingsApplyTest : public MainWindowTest {
 protected:
  int SelectedSize() {
    int selected = -1;
    for (int i = 0; i < 3; ++i) {
      if (frmOptions::Get().optSize(i).value() != 0) {
        EXPECT_EQ(selected, -1) << "two sizes selected";
        selected = i;
      }
    }
    return selected;
  }
};

TEST_F(SettingsApplyTest, SaveThenLoadRestoresEverything) {
  frmMain& main = Start();
  main.MovedByUser(2400, 1200);  // the user dragged it
  frmOptions::Get().optSize(2).Click();
  frmOptions::Get().chkKeepLog.Click();
  frmOptions::Get().chkOnTop.Click();
  frmStats::Get().txtReportDays(0).UserEdited("14");
  frmStats::Get().txtReportDays(1).UserEdited("60");
  ASSERT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsText({.top = 1200,
                                                     .left = 2400,
                                                     .sizes = {0, 0, -1},
                                                     .keep_log = 1,
                                                     .on_top = 1,
                                                     .short_days = 14,
                                                     .long_days = 60}));

  NewProcess();
  frmMain& again = Start();
  EXPECT_EQ(again.rect(), (Rect{2400, 1200, 1500, 350}));
  EXPECT_EQ(SelectedSize(), 2);
  EXPECT_EQ(again.Label1.font().size, 12);
  EXPECT_EQ(frmOptions::Get().chkKeepLog.value(), 1);
  EXPECT_EQ(frmOptions::Get().chkOnTop.value(), 1);
  EXPECT_TRUE(again.top_most());
  EXPECT_EQ(frmStats::Get().txtReportDays(0).text(), " 14");
  EXPECT_EQ(frmStats::Get().txtReportDays(1).text(), " 60");
  EXPECT_EQ(ReportDays[0], 14);
  EXPECT_EQ(ReportDays[1], 60);
}

TEST_F(SettingsApplyTest, FileEndingEarlyKeepsTheRest) {
  WriteSettings(SettingsLines({.top = 900, .left = 1800, .sizes = {-1, 0, 0}}, kKeepLogLine));
  frmMain& main = Start();
  EXPECT_EQ(main.rect(), (Rect{1800, 900, 960, 225}));
  EXPECT_EQ(SelectedSize(), 0);
  EXPECT_EQ(frmOptions::Get().chkKeepLog.value(), 0);
  EXPECT_EQ(frmOptions::Get().chkOnTop.value(), 0);
  EXPECT_FALSE(main.top_most());
  EXPECT_EQ(ReportDays[0], 7);
  EXPECT_EQ(ReportDays[1], 30);
}

TEST_F(SettingsApplyTest, SizeLines) {
  struct Case {
    const char* lines;  // lines 3 to 5
    int selected;
    int width;  // of the window afterwards
  };
  const Case cases[] = {
      {"False\r\nTrue\r\nFalse", 1, 1215},    // True applies the size even when already selected
      {"True\r\nFalse\r\nTrue", 2, 1500},     // the last true line decides
      {"False\r\nFalse\r\nFalse", -1, 1185},  // none selected, the size stays
      {" -1 \r\n 0 \r\n 0 ", 0, 960},         // -1 is True
      {" 0 \r\n 0 \r\n 5 ", 2, 1500},    // another true number selects (its click applies the size)
      {"True\r\nTrue\r\nBig", 1, 1215},  // stops at the word it cannot read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    NewProcess();
    WriteSettings(std::string(" 900 \r\n 1800 \r\n") + c.lines +
                  "\r\n 1 \r\n 0 \r\n 7 \r\n 30 \r\n");
    frmMain& main = Start();
    EXPECT_EQ(SelectedSize(), c.selected);
    EXPECT_EQ(main.rect().width, c.width);
    EXPECT_EQ(main.Label1.rect().width, c.width == 1185 ? 1160 : c.width - 20);
  }
}

TEST_F(SettingsApplyTest, StopsAtTheFirstValueThatCannotBeApplied) {
  struct Case {
    const char* line6to9;
    int keep_log, on_top;
    double short_box, long_box;
    int short_days, long_days;
  };
  const Case cases[] = {
      // A check box holds 0 or 1: 5 is refused, and everything after it kept.
      {" 5 \r\n 1 \r\n 14 \r\n 60 ", 0, 0, 7, 30, 7, 30},
      {" 1 \r\n 2 \r\n 14 \r\n 60 ", 1, 0, 7, 30, 7, 30},
      // A period beyond 16 bits is written to its box but never stored.
      {" 1 \r\n 1 \r\n 40000 \r\n 60 ", 1, 1, 40000, 60, 7, 30},
      // Halves to even; negative periods are taken as they are. The
      // recompute then writes the stored periods back into the boxes.
      {" 0 \r\n 0 \r\n 7.5 \r\n -5 ", 0, 0, 8, -5, 8, -5},
      {" 0 \r\n 0 \r\n 6.5 \r\n 1e2 ", 0, 0, 6, 100, 6, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line6to9);
    NewProcess();
    WriteSettings(std::string(" 900 \r\n 1800 \r\nFalse\r\nTrue\r\nFalse\r\n") + c.line6to9 +
                  "\r\n");
    Start();
    EXPECT_EQ(frmOptions::Get().chkKeepLog.value(), c.keep_log);
    EXPECT_EQ(frmOptions::Get().chkOnTop.value(), c.on_top);
    EXPECT_EQ(NumericValue(frmStats::Get().txtReportDays(0).text()), c.short_box);
    EXPECT_EQ(NumericValue(frmStats::Get().txtReportDays(1).text()), c.long_box);
    int16_t short_days = 0, long_days = 0;
    subReportDays(short_days, long_days, 1);
    EXPECT_EQ(short_days, c.short_days);
    EXPECT_EQ(long_days, c.long_days);
  }
}

TEST_F(SettingsApplyTest, NegativePeriodBoxHasNoLeadingBlank) {
  WriteSettings(SettingsValues{.top = 900, .left = 1800, .short_days = -5, .long_days = 7.5});
  Start();
  EXPECT_EQ(frmStats::Get().txtReportDays(0).text(), "-5");
}

TEST_F(SettingsApplyTest, PositionOffEveryScreenIsNotUsed) {
  // The headless screen is 1280 x 1024 pixels: 19200 x 15360 twips.
  struct Case {
    int top, left;
    bool used;
  };
  const Case cases[] = {
      {900, 1800, true},      {-200, -1000, true},  // partly off, still reachable
      {15345, 19185, true},                         // one pixel on the screen
      {15360, 1800, false},                         // just below
      {900, -1185, false},                          // just left of it (the window is 1185 wide)
      {-50000, 90000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + ", " + std::to_string(c.left));
    NewProcess();
    WriteSettings(SettingsValues{.top = c.top, .left = c.left});
    frmMain& main = Start();
    EXPECT_EQ(main.position_set(), c.used);
    if (c.used) {
      EXPECT_EQ(main.rect().top, c.top);
      EXPECT_EQ(main.rect().left, c.left);
    }
    EXPECT_EQ(frmOptions::Get().chkOnTop.value(), 0);  // the rest still applied
    EXPECT_EQ(ReportDays[1], 30);
  }

  // A second screen to the left makes the negative position a real one.
  NewProcess();
  backend_.set_screens({gui::HeadlessBackend::kScreen, {-19200, 0, 19200, 15360}});
  WriteSettings(SettingsValues{.top = 900, .left = -9000});
  EXPECT_EQ(Start().rect().left, -9000);
}

TEST_F(SettingsApplyTest, UnreadablePositionLeavesEverythingToStartUp) {
  WriteSettings("top\r\n 1800 \r\nTrue\r\nFalse\r\nFalse\r\n 1 \r\n 1 \r\n 7 \r\n 30 \r\n");
  frmMain& main = Start("/i");
  EXPECT_FALSE(main.position_set());
  EXPECT_FALSE(frmOptions::Exists());  // nothing touched it yet
  EXPECT_FALSE(main.top_most());
  main.Timer1.Tick();
  EXPECT_EQ(frmOptions::Get().optSize(1).value(), 1);
  EXPECT_EQ(frmOptions::Get().chkKeepLog.value(), 0);
}

}  // namespace
}  // namespace kestrova::main_window_test
