// The statistics window: sessions, total and average uptime for the short
// and long report periods and for the whole log, and, in a strip that
// Configure opens, the two period lengths with a Recompute button and a
// Chart button that opens the uptime per day below.
#pragma once

#include <array>
#include <cstdint>

#include "gui/first_use.h"
#include "gui/gui.h"
#include "stats/log_scan.h"
#include "stats/report_days.h"
#include "stats/stats_text.h"

namespace kestrova {

class frmStats : public gui::Form {
  // The control arrays come first: they are filled while the named controls
  // below are made, so that every control is made in the window's order.
  std::array<gui::Control*, 3> lblStatsHeader_{};
  std::array<gui::Control*, 3 * kLinesPerPeriod> lblStat_{};
  std::array<gui::Control*, 2> txtReportDays_{};
  std::array<gui::Control*, 3> lblDays_{};
  std::array<gui::Control*, 3> lblAwake_{};

 public:
  // Created hidden on first use, and its creation recomputes. OK and the
  // close button destroy it; the next use creates it again.
  static frmStats& Get() { return gui::FirstUse<frmStats>::Get(); }
  static bool Exists() { return gui::FirstUse<frmStats>::Exists(); }
  static void Unload() { gui::FirstUse<frmStats>::Unload(); }

  // Outer widths of the two Configure states, twips.
  static constexpr int kNarrowWidth = 3000;
  static constexpr int kWideWidth = 4680;
  // Client heights without and with the chart, twips.
  static constexpr int kClientHeight = 4380;
  static constexpr int kChartClientHeight = 6780;
  // The chart shows at most this many of the long period's days, so that a
  // bar stays a few pixels wide.
  static constexpr int kMostChartDays = 92;

  // Control arrays; `index` out of range throws std::out_of_range.
  gui::Control& lblStatsHeader(int index) { return *lblStatsHeader_.at(index); }  // 0..2
  gui::Control& lblStat(int index) { return *lblStat_.at(index); }                // 0..8
  gui::Control& txtReportDays(int index) { return *txtReportDays_.at(index); }    // 0..1
  gui::Control& lblDays(int index) { return *lblDays_.at(index); }                // 0..2
  // Each period's awake time, in the strip beside its block; the asleep
  // time in its tooltip.
  gui::Control& lblAwake(int index) { return *lblAwake_.at(index); }  // 0..2

  gui::Control& lblTimePeriods;
  // Made in the order they stand, which is the keyboard's: the Chart button
  // above the row of three.
  gui::Control& cmdChart;
  gui::Control& cmdConfigure;
  gui::Control& cmdOK;
  gui::Control& cmdRecompute;
  gui::Control& chtDays;  // the uptime per day, hidden until Chart opens it

  // Scans the log and refreshes the headers, the statistic lines and both boxes.
  void RecomputeStats();

  // Refreshes the two period headers and the two boxes from the periods.
  void subUpdateDaysCaptions();

  // Fills the all-days header, the nine statistic lines and the three awake
  // lines from one scan.
  void subShowStats(const PeriodTotals& totals);

  // Reads the log's days of the long period into the chart.
  void subUpdateChart();

  // Handlers, public so that the backends' tests and ours can run them.
  void cmdRecompute_Click();
  void cmdOK_Click();
  void cmdConfigure_Click();
  void cmdChart_Click();

 private:
  friend class gui::FirstUse<frmStats>;
  frmStats();
  ~frmStats() override;
  void OnCreate();

  // Design helpers for the constructor; each makes a group of controls.
  void AddStatLines();
  void AddPeriodBoxes();

  // How many of the long period's days the chart shows.
  static int ChartDays();

  // Opens the chart below the blocks, growing the window, or closes it.
  void ShowChart(bool show);

  // Stores the boxes' numbers as the periods (the first two steps of OK and
  // Recompute).
  void StoreBoxes();
};

// Makes the report periods read the statistics window's boxes, creating the
// window when it does not exist. The main window connects it while it lives,
// as it does the start time's sink.
void ConnectReportDaysSource();

}  // namespace kestrova
