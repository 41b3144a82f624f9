// The statistics window: design, the scan shown, the period boxes stored by
// Recompute and OK (or dropped by the close button), Configure, and its
// creation from inside a period read.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/values.h"
#include "files/boot_info_file.h"
#include "gui/gui.h"
#include "gui/headless_backend.h"
#include "platform/platform.h"
#include "stats/days_chart.h"
#include "stats/frmStats.h"
#include "stats/log_file_totals.h"
#include "stats/report_days.h"
#include "stats/scan_batch.h"
#include "support/fake_platform.h"
#include "support/process_state.h"
#include "support/temp_folder.h"

namespace kestrova {
namespace {

using gui::Rect;

class FrmStatsTest : public ::testing::Test {
 protected:
  FrmStatsTest() {
    platform_.executable_folder = folder_.folder();
    platform_.user_data_folder = folder_.folder() + "user/";
    SetPlatformForTesting(&platform_);
    gui::SetBackend(&backend_);
    Reset();
  }
  ~FrmStatsTest() override {
    Reset();
    gui::SetBackend(nullptr);
    SetPlatformForTesting(nullptr);
  }

  // A process that has not touched the window or the periods yet.
  static void Reset() {
    frmStats::Unload();
    ResetProcessStateForTesting();
    ConnectReportDaysSource();
  }

  // One record of a session that started `days_ago` days before now.
  std::string Record(double days_ago, std::string_view uptime) const {
    const DateTime now = ToDateTime(platform_.now);
    return DateTimeLiteral(now - days_ago) + "," + DateTimeLiteral(now) + ",\"" +
           std::string(uptime) + "\"\r\n";
  }

  void WriteLog(const std::vector<std::string>& records) {
    std::string log;
    for (const std::string& record : records) log += record;
    WriteBytes(folder_.path() / "Kestrova.log", log);
  }

  // Three sessions: 3 days old (1 day up), 10 days old (1 minute), 40 days old (30 s).
  void WriteThreeSessions() {
    WriteLog({Record(40, "00:00:00:30"), Record(10, "00:00:01:00"), Record(3, "01:00:00:00")});
  }

  // The nine statistic lines, block by block.
  static std::vector<std::string> Lines(frmStats& stats) {
    std::vector<std::string> lines;
    for (int i = 0; i < 9; ++i) lines.push_back(stats.lblStat(i).text());
    return lines;
  }
  static std::array<std::string, 3> Headers(frmStats& stats) {
    return {stats.lblStatsHeader(0).text(), stats.lblStatsHeader(1).text(),
            stats.lblStatsHeader(2).text()};
  }

  // The user types into the two boxes and presses `button`.
  static void EnterPeriods(frmStats& stats, const std::string& short_box,
                           const std::string& long_box, gui::Control& button) {
    stats.txtReportDays(0).UserEdited(short_box);
    stats.txtReportDays(1).UserEdited(long_box);
    button.Click();
  }

  TempFolder folder_;
  FakePlatform platform_;
  gui::HeadlessBackend backend_;
};

TEST_F(FrmStatsTest, DesignPlacesEveryControl) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(stats.caption(), "Kestrova Statistics");
  EXPECT_EQ(stats.border_style, gui::BorderStyle::kFixedDialog);
  EXPECT_TRUE(stats.control_box);
  EXPECT_FALSE(stats.show_in_taskbar);
  EXPECT_FALSE(stats.position_set());  // the system places it
  EXPECT_EQ(stats.client_width(), 2910);
  EXPECT_EQ(stats.client_height(), 4380);
  EXPECT_EQ(stats.rect().width, 3000);
  EXPECT_FALSE(stats.visible());  // created hidden

  const gui::Font plain;
  const gui::Font bold{"MS Sans Serif", 8.25, true, false};
  struct Case {
    const char* name;
    int index;
    gui::ControlKind kind;
    Rect rect;
    const char* text;  // null: set at run time
    const gui::Font& font;
  };
  using gui::ControlKind;
  const Case cases[] = {
      {"lblStatsHeader", 0, ControlKind::kLabel, {240, 120, 1935, 255}, nullptr, bold},
      {"lblStat", 0, ControlKind::kLabel, {600, 360, 2175, 255}, nullptr, plain},
      {"lblStat", 1, ControlKind::kLabel, {600, 600, 2175, 255}, nullptr, plain},
      {"lblStat", 2, ControlKind::kLabel, {600, 840, 2175, 255}, nullptr, plain},
      {"lblStatsHeader", 1, ControlKind::kLabel, {120, 1440, 1935, 255}, nullptr, bold},
      {"lblStat", 3, ControlKind::kLabel, {600, 1680, 2175, 255}, nullptr, plain},
      {"lblStat", 4, ControlKind::kLabel, {600, 1920, 2175, 255}, nullptr, plain},
      {"lblStat", 5, ControlKind::kLabel, {600, 2160, 2175, 255}, nullptr, plain},
      {"lblStatsHeader", 2, ControlKind::kLabel, {120, 2760, 1935, 255}, nullptr, bold},
      {"lblStat", 6, ControlKind::kLabel, {600, 3000, 2175, 255}, nullptr, plain},
      {"lblStat", 7, ControlKind::kLabel, {600, 3240, 2175, 255}, nullptr, plain},
      {"lblStat", 8, ControlKind::kLabel, {600, 3480, 2175, 255}, nullptr, plain},
      {"lblTimePeriods", 0, ControlKind::kLabel, {3000, 120, 2175, 255}, "Time Periods:", bold},
      {"txtReportDays", 0, ControlKind::kTextBox, {3240, 480, 615, 285}, nullptr, plain},
      {"lblDays", 0, ControlKind::kLabel, {3960, 520, 615, 255}, "Days", plain},
      {"txtReportDays", 1, ControlKind::kTextBox, {3240, 1920, 615, 285}, nullptr, plain},
      {"lblDays", 1, ControlKind::kLabel, {3960, 1960, 615, 255}, "Days", plain},
      {"lblDays",
       2,
       ControlKind::kLabel,
       {3000, 3240, 1455, 255},
       "<--All days in log file",
       plain},
      // Beside each block in the strip, rows its boxes leave free.
      {"lblAwake", 0, ControlKind::kLabel, {3000, 840, 1590, 255}, nullptr, plain},
      {"lblAwake", 1, ControlKind::kLabel, {3000, 2280, 1590, 255}, nullptr, plain},
      {"lblAwake", 2, ControlKind::kLabel, {3000, 3000, 1590, 255}, nullptr, plain},
      {"cmdChart", 0, ControlKind::kCommandButton, {3360, 3540, 1095, 375}, "C&hart", plain},
      {"cmdConfigure",
       0,
       ControlKind::kCommandButton,
       {360, 3960, 1095, 375},
       "&Configure...",
       plain},
      {"cmdOK", 0, ControlKind::kCommandButton, {1680, 3960, 1095, 375}, "OK", plain},
      {"cmdRecompute", 0, ControlKind::kCommandButton, {3360, 3960, 1095, 375}, "Recompute", plain},
      {"chtDays", 0, ControlKind::kChart, {120, 4440, 4350, 2220}, "", plain},
  };
  ASSERT_EQ(stats.controls().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
    const gui::Control* control = stats.Find(c.name, c.index);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, stats.controls()[i].get());  // made in the window's order
    EXPECT_EQ(control->kind(), c.kind);
    EXPECT_EQ(control->container(), nullptr);
    EXPECT_EQ(control->rect(), c.rect);
    if (c.text != nullptr) {
      EXPECT_EQ(control->text(), c.text);
    }
    EXPECT_EQ(control->font(), c.font);
  }
  EXPECT_EQ(stats.cmdConfigure.tooltip(), "Change the reporting time period lengths");
  // The chart is closed, and not read at creation (the window is made at
  // every start-up).
  EXPECT_FALSE(stats.chtDays.visible());
  EXPECT_TRUE(stats.chtDays.chart().bars.empty());
  EXPECT_EQ(&stats.txtReportDays(1), stats.Find("txtReportDays", 1));
  EXPECT_THROW(stats.lblStat(9), std::out_of_range);
}

TEST_F(FrmStatsTest, CreationShowsTheScan) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(Headers(stats),
            (std::array<std::string, 3>{"Last 7 days:", "Last 30 days:", "Last 40 days:"}));
  EXPECT_EQ(Lines(stats), (std::vector<std::string>{
                              "Sessions: 1", "Total: 01:00:00:00", "Average: 01:00:00:00",
                              "Sessions: 2", "Total: 01:00:01:00", "Average: 00:12:00:30",
                              "Sessions: 3", "Total: 01:00:01:30", "Average: 00:08:00:30"}));
  EXPECT_EQ(stats.txtReportDays(0).text(), " 7");
  EXPECT_EQ(stats.txtReportDays(1).text(), " 30");
}

TEST_F(FrmStatsTest, EmptyOrMissingLogShowsZerosAndNoAverages) {
  for (bool log_exists : {false, true}) {
    SCOPED_TRACE(log_exists ? "empty log" : "no log");
    Reset();
    if (log_exists) WriteLog({});
    frmStats& stats = frmStats::Get();
    EXPECT_EQ(Headers(stats),
              (std::array<std::string, 3>{"Last 7 days:", "Last 30 days:", "Last 0 days:"}));
    EXPECT_EQ(Lines(stats), (std::vector<std::string>{"Sessions: 0", "Total: 00:00:00:00", "",  //
                                                      "Sessions: 0", "Total: 00:00:00:00", "",  //
                                                      "Sessions: 0", "Total: 00:00:00:00", ""}));
  }
}

TEST_F(FrmStatsTest, RecomputeStoresTheBoxesRoundedAndRewritesThem) {
  WriteThreeSessions();
  struct Case {
    const char* box;
    int16_t period;  // both boxes hold `box`
    const char* shown;
  };
  const Case cases[] = {
      {"14", 14, " 14"},          {"7.5", 8, " 8"},     {"6.5", 6, " 6"},
      {"-5", -5, "-5"},           {"  60 ", 60, " 60"}, {"&H10", 16, " 16"},
      {"32767", 32767, " 32767"}, {"&HFFFF", -1, "-1"},  // a 16-bit pattern: -1, not an overflow
  };
  frmStats& stats = frmStats::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    EnterPeriods(stats, c.box, c.box, stats.cmdRecompute);
    EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{c.period, c.period}));
    const std::string header = "Last " + std::to_string(c.period) + " days:";
    EXPECT_EQ(stats.lblStatsHeader(0).text(), header);
    EXPECT_EQ(stats.lblStatsHeader(1).text(), header);
    EXPECT_EQ(stats.txtReportDays(0).text(), c.shown);
    EXPECT_EQ(stats.txtReportDays(1).text(), c.shown);
  }
}

TEST_F(FrmStatsTest, RecomputeScansWithTheNewPeriods) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  EnterPeriods(stats, "14", "60", stats.cmdRecompute);
  EXPECT_EQ(Headers(stats),
            (std::array<std::string, 3>{"Last 14 days:", "Last 60 days:", "Last 40 days:"}));
  EXPECT_EQ(Lines(stats), (std::vector<std::string>{
                              "Sessions: 2", "Total: 01:00:01:00", "Average: 00:12:00:30",
                              "Sessions: 3", "Total: 01:00:01:30", "Average: 00:08:00:30",
                              "Sessions: 3", "Total: 01:00:01:30", "Average: 00:08:00:30"}));
}

TEST_F(FrmStatsTest, AnAverageLineIsClearedWhenItsPeriodHasNoSessions) {
  // Shown beside "Sessions: 0", an earlier scan's average would be wrong.
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  ASSERT_EQ(stats.lblStat(2).text(), "Average: 01:00:00:00");
  EnterPeriods(stats, "-5", "30", stats.cmdRecompute);
  EXPECT_EQ(stats.lblStatsHeader(0).text(), "Last -5 days:");
  EXPECT_EQ(stats.lblStat(0).text(), "Sessions: 0");  // no past session is in it
  EXPECT_EQ(stats.lblStat(1).text(), "Total: 00:00:00:00");
  EXPECT_EQ(stats.lblStat(2).text(), "");
  EXPECT_EQ(stats.lblStat(5).text(), "Average: 00:12:00:30");
}

TEST_F(FrmStatsTest, ABoxThatDoesNotFitSixteenBitsLeavesItsPeriod) {
  WriteThreeSessions();
  for (const char* box : {"32767.5", "40000", "-32769", "1e999", "&H10000"}) {
    SCOPED_TRACE(box);
    Reset();
    frmStats& stats = frmStats::Get();
    EnterPeriods(stats, "14", "60", stats.cmdRecompute);
    // Only the short box is out of range; the long one is stored.
    EnterPeriods(stats, box, "90", stats.cmdRecompute);
    EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{14, 90}));
    EXPECT_EQ(stats.txtReportDays(0).text(), " 14");  // the period kept, shown again
    EXPECT_EQ(stats.lblStatsHeader(0).text(), "Last 14 days:");

    EnterPeriods(stats, box, box, stats.cmdOK);
    EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{14, 90}));
    EXPECT_FALSE(frmStats::Exists());
  }
}

TEST_F(FrmStatsTest, OkStoresTheBoxesAndDestroysTheWindow) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.ShowModal();
  EnterPeriods(stats, "45", "7.5", stats.cmdOK);
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{45, 8}));
  EXPECT_FALSE(frmStats::Exists());
  EXPECT_EQ(backend_.Count("destroy frmStats"), 1);

  // The next use makes it anew, and its creation scans with the stored periods.
  frmStats& again = frmStats::Get();
  EXPECT_EQ(again.txtReportDays(0).text(), " 45");
  EXPECT_EQ(again.txtReportDays(1).text(), " 8");
  EXPECT_EQ(again.lblStat(0).text(), "Sessions: 3");
  EXPECT_EQ(again.lblStat(3).text(), "Sessions: 1");
  EXPECT_EQ(again.rect().width, 3000);
}

TEST_F(FrmStatsTest, CloseButtonDestroysWithoutStoring) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.ShowModal();
  stats.txtReportDays(0).UserEdited("45");
  stats.RequestClose();
  EXPECT_FALSE(frmStats::Exists());
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{7, 30}));
  // Reading a box now creates the window again, which shows the periods.
  EXPECT_EQ(frmStats::Get().txtReportDays(0).text(), " 7");
}

TEST_F(FrmStatsTest, TheKeyboardStaysInsideTheNarrowWindow) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.ShowModal();
  // The boxes and Recompute lie past the narrow window's edge.
  EXPECT_EQ(stats.focus(), &stats.cmdOK);
  EXPECT_TRUE(stats.KeyPressed(gui::Key::kTab));
  EXPECT_EQ(stats.focus(), &stats.cmdConfigure);
  EXPECT_TRUE(stats.KeyPressed(gui::Key::kTab));
  EXPECT_EQ(stats.focus(), &stats.cmdOK);

  // Configure (its access key) opens the strip; Tab then reaches the box;
  // closing the strip again takes the focus out of it.
  EXPECT_TRUE(stats.AccessKeyPressed('c', true));
  EXPECT_EQ(stats.rect().width, frmStats::kWideWidth);
  stats.SetFocus(&stats.cmdOK);
  EXPECT_TRUE(stats.KeyPressed(gui::Key::kTab));
  EXPECT_EQ(stats.focus(), &stats.cmdRecompute);
  EXPECT_TRUE(stats.KeyPressed(gui::Key::kTab));
  EXPECT_EQ(stats.focus(), &stats.txtReportDays(0));
  stats.cmdConfigure.Click();
  EXPECT_TRUE(stats.focus()->IsTabStop());
}

TEST_F(FrmStatsTest, WithTheChartOpenTabGoesRoundOnceInTheOrderTheControlsStand) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.ShowModal();
  EXPECT_TRUE(stats.AccessKeyPressed('c', true));
  EXPECT_TRUE(stats.AccessKeyPressed('h', true));
  ASSERT_TRUE(stats.chtDays.visible());
  // Top to bottom, then left to right along the bottom row.
  const gui::Control* round[] = {&stats.txtReportDays(0),
                                 &stats.txtReportDays(1),
                                 &stats.cmdChart,
                                 &stats.cmdConfigure,
                                 &stats.cmdOK,
                                 &stats.cmdRecompute};
  for (const bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "Shift+Tab" : "Tab");
    stats.SetFocus(&stats.cmdRecompute);
    for (size_t i = 0; i < std::size(round); ++i) {
      EXPECT_TRUE(stats.KeyPressed(backward ? gui::Key::kBackTab : gui::Key::kTab));
      const size_t at = backward ? std::size(round) - 2 - i : i;
      EXPECT_EQ(stats.focus(), round[(at + std::size(round)) % std::size(round)]) << i;
    }
  }
}

TEST_F(FrmStatsTest, EnterIsOkAndEscapeTheCloseButton) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.ShowModal();
  stats.txtReportDays(0).UserEdited("45");
  stats.FocusedByUser(&stats.txtReportDays(0));
  EXPECT_TRUE(stats.KeyPressed(gui::Key::kEscape));
  EXPECT_FALSE(frmStats::Exists());
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{7, 30}));

  frmStats& again = frmStats::Get();
  again.ShowModal();
  again.txtReportDays(0).UserEdited("45");
  again.FocusedByUser(&again.txtReportDays(0));
  EXPECT_TRUE(again.KeyPressed(gui::Key::kEnter));
  EXPECT_FALSE(frmStats::Exists());
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{45, 30}));
}

TEST_F(FrmStatsTest, ConfigureTogglesTheWidth) {
  frmStats& stats = frmStats::Get();
  const int height = stats.rect().height;
  const int widths[] = {4680, 3000, 4680};
  for (int width : widths) {
    stats.cmdConfigure.Click();
    EXPECT_EQ(stats.rect().width, width);
    EXPECT_EQ(stats.rect().height, height);
  }
  // Any width up to 3000 counts as narrow, any wider as wide.
  stats.SetSize(2000, height);
  stats.cmdConfigure.Click();
  EXPECT_EQ(stats.rect().width, 4680);
  stats.SetSize(3001, height);
  stats.cmdConfigure.Click();
  EXPECT_EQ(stats.rect().width, 3000);
}

TEST_F(FrmStatsTest, ChartOpensBelowTheBlocksWithTheDaysOfTheLongPeriod) {
  // Now is Sun 10 Mar 2024 12:00, an hour after the boot. The sessions 3
  // and 10 days old reach into the chart; the one 40 days old does not.
  platform_.tick_ms = 3'600'000;
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.cmdConfigure.Click();
  const int height = stats.rect().height;
  stats.cmdChart.Click();
  EXPECT_TRUE(stats.chtDays.visible());
  EXPECT_EQ(stats.rect().width, 4680);
  EXPECT_EQ(stats.client_height(), 6780);

  const gui::Chart& chart = stats.chtDays.chart();
  ASSERT_EQ(chart.bars.size(), 30u);
  EXPECT_EQ(chart.axis_max, 24);
  const struct {
    int bar;
    double hours;
    const char* label;
    const char* tooltip;
  } bars[] = {
      {0, 0, "", "Sat 10 Feb: not up"},
      {1, 0, "11 Feb", "Sun 11 Feb: not up"},
      {19, 1 / 60.0, "", "Thu 29 Feb: 1 min up, 1 session"},
      {26, 12, "", "Thu 7 Mar: 12 h 0 min up, 1 session"},
      {27, 12, "", "Fri 8 Mar: 12 h 0 min up, 1 session"},
      {28, 0, "", "Sat 9 Mar: not up"},
      {29, 1, "10 Mar", "Sun 10 Mar: 1 h 0 min up, 1 session"},  // the running boot
  };
  for (const auto& bar : bars) {
    SCOPED_TRACE(bar.bar);
    EXPECT_DOUBLE_EQ(chart.bars[bar.bar].value, bar.hours);
    EXPECT_EQ(chart.bars[bar.bar].label, bar.label);
    EXPECT_EQ(chart.bars[bar.bar].tooltip, bar.tooltip);
  }
  EXPECT_EQ(
      chart.description,
      "Uptime per day, 10 Feb to 10 Mar: 25 h 1 min in all, the most 12 h 0 min on Thu 7 Mar");

  // Recompute redraws it with the period stored.
  EnterPeriods(stats, "7", "5", stats.cmdRecompute);
  ASSERT_EQ(stats.chtDays.chart().bars.size(), 5u);
  EXPECT_EQ(stats.chtDays.chart().bars.front().tooltip, "Wed 6 Mar: not up");

  // Chart again closes it; narrowing closes it too.
  stats.cmdChart.Click();
  EXPECT_FALSE(stats.chtDays.visible());
  EXPECT_EQ(stats.rect().height, height);
  stats.cmdChart.Click();
  stats.cmdConfigure.Click();
  EXPECT_FALSE(stats.chtDays.visible());
  EXPECT_EQ(stats.rect().width, 3000);
  EXPECT_EQ(stats.rect().height, height);
  // Its access key works in the narrow window, which then widens.
  stats.cmdChart.Click();
  EXPECT_EQ(stats.rect().width, 4680);
  EXPECT_EQ(stats.client_height(), 6780);
}

TEST_F(FrmStatsTest, RecomputeWithTheChartOpenReadsTheLogOnce) {
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  stats.cmdChart.Click();
  const int reads = LogReadsForTesting();
  EnterPeriods(stats, "5", "14", stats.cmdRecompute);
  EXPECT_EQ(LogReadsForTesting(), reads + 1);
  // Both the sums and the days of that one read, by the periods just stored.
  EXPECT_EQ(Lines(stats)[0], "Sessions: 1");
  EXPECT_EQ(Lines(stats)[3], "Sessions: 2");
  EXPECT_EQ(stats.chtDays.chart().bars.size(), 14u);
  // With the chart closed, Recompute reads it once too.
  stats.cmdChart.Click();
  EnterPeriods(stats, "7", "30", stats.cmdRecompute);
  EXPECT_EQ(LogReadsForTesting(), reads + 2);
}

TEST_F(FrmStatsTest, TheChartsDaysStayAFewPixelsWide) {
  ReportDays = {7, 1000};
  frmStats& stats = frmStats::Get();
  stats.cmdChart.Click();
  EXPECT_EQ(stats.chtDays.chart().bars.size(), static_cast<size_t>(frmStats::kMostChartDays));
  EnterPeriods(stats, "7", "-5", stats.cmdRecompute);
  EXPECT_TRUE(stats.chtDays.chart().bars.empty());
  EXPECT_EQ(stats.chtDays.chart().description, "Uptime per day: no days in the period");
}

TEST(DaysChartTest, NamesDaysAndDurations) {
  const struct {
    const char* date;
    const char* name;
  } days[] = {
      {"2026-12-08", "Tue 8 Dec"},  {"2024-02-29", "Thu 29 Feb"},
      {"1899-12-30", "Sat 30 Dec"}, {"1899-12-29", "Fri 29 Dec"},  // before day 0
      {"1800-01-01", "Wed 1 Jan"},
  };
  for (const auto& day : days) {
    EXPECT_EQ(DayName(ParseDateTimeLiteral(day.date)), day.name) << day.date;
  }
  const struct {
    int64_t seconds;
    const char* text;
  } durations[] = {{0, "0 min"},          {59, "0 min"},       {60, "1 min"},
                   {3599, "59 min"},      {3600, "1 h 0 min"}, {34'860, "9 h 41 min"},
                   {86'400, "24 h 0 min"}};
  for (const auto& duration : durations) {
    EXPECT_EQ(HoursAndMinutes(duration.seconds), duration.text) << duration.seconds;
  }
}

TEST(DaysChartTest, ABarsFaintTopIsTheDaysTimeAsleepAndItsTooltipNamesTheAwakeTime) {
  const DateTime tuesday = ParseDateTimeLiteral("2026-12-08");
  // 9 h 41 min up, 7 h 12 min of it awake, 2 h 29 min asleep.
  const auto day = [&](int32_t sessions, std::optional<int32_t> awake, int32_t told) {
    DayUptime result{tuesday, 34'860, sessions};
    if (awake) {
      result.awake_seconds = *awake;
      result.asleep_seconds = 34'860 - *awake;
    }
    result.awake_sessions = told;
    return result;
  };
  const struct {
    const char* what;
    DayUptime day;
    const char* tooltip;
    double faint;  // hours
  } cases[] = {
      {"not up", {tuesday, 0, 0}, "Tue 8 Dec: not up", 0},
      {"every session told", day(2, 25'920, 2),
       "Tue 8 Dec: 9 h 41 min up, 7 h 12 min awake, 2 sessions", 8'940 / 3600.0},
      {"one of two told: the awake time is a floor", day(2, 25'920, 1),
       "Tue 8 Dec: 9 h 41 min up, at least 7 h 12 min awake, 2 sessions", 8'940 / 3600.0},
      {"nothing told: no awake time, one colour", day(2, std::nullopt, 0),
       "Tue 8 Dec: 9 h 41 min up, 2 sessions", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const gui::Chart chart = DaysChart({c.day});
    ASSERT_EQ(chart.bars.size(), 1u);
    EXPECT_EQ(chart.bars[0].tooltip, c.tooltip);
    EXPECT_DOUBLE_EQ(chart.bars[0].faint, c.faint);
    EXPECT_DOUBLE_EQ(chart.bars[0].value, 34'860 / 3600.0 * (c.day.seconds > 0));
  }
  EXPECT_EQ(DaysChart({day(2, 25'920, 2)}).description,
            "Uptime per day, 8 Dec to 8 Dec: 9 h 41 min in all, the most 9 h 41 min on Tue 8 "
            "Dec; 2 h 29 min asleep, the bars' faint tops");
}

TEST_F(FrmStatsTest, TheStripShowsEachPeriodsAwakeTimeAndTheChartSplitsTheBars) {
  // Now is Sun 10 Mar 2024 12:00, an hour after the boot.
  platform_.tick_ms = 3'600'000;
  WriteThreeSessions();
  frmStats& stats = frmStats::Get();
  const auto awake_lines = [&] {
    return std::vector<std::string>{stats.lblAwake(0).text(), stats.lblAwake(1).text(),
                                    stats.lblAwake(2).text()};
  };
  // No companion: not known, never a false 0.
  EXPECT_EQ(awake_lines(),
            (std::vector<std::string>{"Awake: unknown", "Awake: unknown", "Awake: unknown"}));
  EXPECT_EQ(stats.lblAwake(0).tooltip(), "No session of the period tells how long it was awake");

  // The sessions 3 and 10 days old told; the one 40 days old not.
  const DateTime now = ToDateTime(platform_.now);
  const auto line = [&](double days_ago, int64_t awake, int64_t asleep) {
    BootFacts facts;
    facts.awake_seconds = awake;
    facts.asleep_seconds = asleep;
    return BootInfoLine(BootInfo{DateTimeLiteral(now - days_ago), facts});
  };
  WriteBytes(folder_.path() / "Kestrova.bootinfo", line(3, 80'000, 6'400) + line(10, 60, 0));
  stats.cmdRecompute.Click();
  EXPECT_EQ(awake_lines(), (std::vector<std::string>{"Awake: 00:22:13:20", "Awake: 00:22:14:20",
                                                     "Awake: 00:22:14:20"}));
  EXPECT_EQ(stats.lblAwake(1).tooltip(), "Asleep: 00:01:46:40");
  EXPECT_EQ(stats.lblAwake(2).tooltip(), "Asleep: 00:01:46:40, of 2 of the 3 sessions");
  // The nine lines of the narrow window are the log's, as ever.
  EXPECT_EQ(Lines(stats), (std::vector<std::string>{
                              "Sessions: 1", "Total: 01:00:00:00", "Average: 01:00:00:00",
                              "Sessions: 2", "Total: 01:00:01:00", "Average: 00:12:00:30",
                              "Sessions: 3", "Total: 01:00:01:30", "Average: 00:08:00:30"}));

  // The day-long session is half on each of its days, and so are its times.
  stats.cmdChart.Click();
  const gui::Chart& chart = stats.chtDays.chart();
  ASSERT_EQ(chart.bars.size(), 30u);
  EXPECT_EQ(chart.bars[26].tooltip, "Thu 7 Mar: 12 h 0 min up, 11 h 6 min awake, 1 session");
  EXPECT_DOUBLE_EQ(chart.bars[26].faint, 3'200 / 3600.0);
  EXPECT_DOUBLE_EQ(chart.bars[27].faint, 3'200 / 3600.0);
  EXPECT_EQ(chart.bars[29].tooltip, "Sun 10 Mar: 1 h 0 min up, 1 session");  // the running boot

  // A period without sessions has nothing to tell.
  EnterPeriods(stats, "1", "30", stats.cmdRecompute);
  EXPECT_EQ(stats.lblAwake(0).text(), "");
  EXPECT_EQ(stats.lblAwake(0).tooltip(), "");
}

TEST_F(FrmStatsTest, APeriodReadCreatesTheWindowFromInside) {
  // The first read of a box creates the window; its creation's recompute
  // reads the periods again before the first read has finished.
  WriteThreeSessions();
  ASSERT_FALSE(frmStats::Exists());
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  EXPECT_EQ(short_days, 7);
  EXPECT_EQ(long_days, 30);
  ASSERT_TRUE(frmStats::Exists());
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(stats.txtReportDays(0).text(), " 7");
  EXPECT_EQ(stats.lblStat(0).text(), "Sessions: 1");
  EXPECT_EQ(backend_.events(), std::vector<std::string>{});  // hidden: nothing shown

  // The same after the window was destroyed, with a long period kept.
  frmStats::Unload();
  ReportDays = {0, 60};
  std::string average;
  ScanBatch::Request(&average,
                     [&](const PeriodTotals& totals) { average = AverageUpTimeText(totals); });
  EXPECT_EQ(average, "00:08:00:30");
  EXPECT_EQ(ReportDays, (std::array<int16_t, 2>{7, 60}));
  EXPECT_EQ(frmStats::Get().txtReportDays(1).text(), " 60");
}

TEST_F(FrmStatsTest, TotalsBeyondTwoToTheThirtyOneSecondsAreShown) {
  // Two sessions of 20000 days sum past what the duration text holds.
  WriteLog({Record(3, "20000:00:00:00"), Record(2, "20000:00:00:01")});
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(stats.lblStat(0).text(), "Sessions: 2");
  EXPECT_EQ(stats.lblStat(1).text(), "Total: 40000:00:00:01");
  EXPECT_EQ(stats.lblStat(2).text(), "Average: 20000:00:00:00");
  EXPECT_EQ(stats.lblStat(7).text(), "Total: 40000:00:00:01");
}

TEST(StatsDurationTextTest, WholeAndFractionalSecondsOnBothSidesOfTheLimit) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "00:00:00:00"},
      {-5, "00:00:00:00"},
      {90061, "01:01:01:01"},
      {59.99999, "00:00:01:59"},  // the duration rule's own rounding stands
      {2147483647, "24855:03:14:07"},
      {2147483648, "24855:03:14:08"},
      {70366596661249.0, "814428202:02:20:49"},  // 32767 sessions of 2^31 - 1 seconds
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatsDurationText(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
}  // namespace kestrova
