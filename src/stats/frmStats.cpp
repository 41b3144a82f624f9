#include "stats/frmStats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/program_identity.h"
#include "core/values.h"
#include "i18n/translate.h"
#include "stats/days_chart.h"
#include "stats/log_file_totals.h"
#include "stats/scan_batch.h"

namespace kestrova {
namespace {

using gui::ControlKind;

const gui::Font kBold{"MS Sans Serif", 8.25, true, false};

// A period as the boxes show it: a blank before a number that is not negative.
std::string PeriodText(int16_t days) { return (days >= 0 ? " " : "") + std::to_string(days); }

}  // namespace

void ConnectReportDaysSource() {
  SetReportDaysSource([](int index) { return frmStats::Get().txtReportDays(index).text(); });
}

// The controls of the right-hand strip (left 3000 and beyond) lie outside
// the narrow window until Configure widens it.
frmStats::frmStats()
    : gui::Form("frmStats"),
      lblTimePeriods(
          (AddStatLines(), AddControl(ControlKind::kLabel, "lblTimePeriods", {3000, 120, 2175, 255},
                                      // TRANSLATORS: above the boxes that set
                                      // the report periods' lengths in days.
                                      Tr("Time Periods:")))),
      // In the strip Configure opens, so the narrow window stays as it was.
      cmdChart((AddPeriodBoxes(),
                AddControl(ControlKind::kCommandButton, "cmdChart", {3360, 3540, 1095, 375},
                           // TRANSLATORS: shows the uptime per day as
                           // bars; "&" marks the access key.
                           Tr("C&hart")))),
      cmdConfigure(AddControl(ControlKind::kCommandButton, "cmdConfigure", {360, 3960, 1095, 375},
                              // TRANSLATORS: widens the window to show the
                              // period boxes; "&" marks the access key.
                              Tr("&Configure..."))),
      cmdOK(AddControl(ControlKind::kCommandButton, "cmdOK", {1680, 3960, 1095, 375}, Tr("OK"))),
      cmdRecompute(AddControl(ControlKind::kCommandButton, "cmdRecompute", {3360, 3960, 1095, 375},
                              // TRANSLATORS: computes the statistics again
                              // with the periods in the boxes.
                              Tr("Recompute"))),
      chtDays(AddControl(ControlKind::kChart, "chtDays", {120, 4440, 4350, 2220}, "")) {
  // TRANSLATORS: the window's title; {title} is the program's name.
  SetCaption(Fill(Tr("{title} Statistics"), {{"title", Identity().title}}));
  border_style = gui::BorderStyle::kFixedDialog;
  control_box = true;
  show_in_taskbar = false;
  role = gui::WindowRole::kDialog;     // of the Options window it is opened from
  SetClientSize(2910, kClientHeight);  // outer width 3000: the narrow state
  // Enter is OK; Escape closes, as the close button does.
  default_button = &cmdOK;
  escape_closes = true;

  lblTimePeriods.SetFont(kBold);
  cmdConfigure.SetTooltip(Tr("Change the reporting time period lengths"));
  // TRANSLATORS: the long period is the second of the two report periods.
  cmdChart.SetTooltip(Tr("Show or hide the uptime of each day of the long period"));
  // Read only once opened: the window is made at every start-up.
  chtDays.SetVisible(false);

  cmdConfigure.on_click = [this] { cmdConfigure_Click(); };
  cmdOK.on_click = [this] { cmdOK_Click(); };
  cmdRecompute.on_click = [this] { cmdRecompute_Click(); };
  cmdChart.on_click = [this] { cmdChart_Click(); };
  // Closing drops whatever the boxes hold; only OK and Recompute store it.
  on_close_request = [] { Unload(); };
}

void frmStats::AddStatLines() {
  constexpr int kHeaderLeft[3] = {240, 120, 120};
  constexpr int kHeaderTop[3] = {120, 1440, 2760};
  for (int block = 0; block < 3; ++block) {
    lblStatsHeader_[block] =
        &AddControl(ControlKind::kLabel, "lblStatsHeader",
                    {kHeaderLeft[block], kHeaderTop[block], 1935, 255}, "", nullptr, block);
    lblStatsHeader_[block]->SetFont(kBold);
    for (int line = 0; line < kLinesPerPeriod; ++line) {
      const int index = block * kLinesPerPeriod + line;
      lblStat_[index] =
          &AddControl(ControlKind::kLabel, "lblStat",
                      {600, kHeaderTop[block] + 240 * (line + 1), 2175, 255}, "", nullptr, index);
    }
  }
}

void frmStats::AddPeriodBoxes() {
  txtReportDays_[0] =
      &AddControl(ControlKind::kTextBox, "txtReportDays", {3240, 480, 615, 285}, "7", nullptr, 0);
  lblDays_[0] =
      // TRANSLATORS: after a box holding a number of days.
      &AddControl(ControlKind::kLabel, "lblDays", {3960, 520, 615, 255}, Tr("Days"), nullptr, 0);
  txtReportDays_[1] =
      &AddControl(ControlKind::kTextBox, "txtReportDays", {3240, 1920, 615, 285}, "30", nullptr, 1);
  // The boxes have no caption of their own: screen readers say this.
  txtReportDays_[0]->SetAccessibleName(Tr("Short period, days"));
  txtReportDays_[1]->SetAccessibleName(Tr("Long period, days"));
  lblDays_[1] =
      &AddControl(ControlKind::kLabel, "lblDays", {3960, 1960, 615, 255}, Tr("Days"), nullptr, 1);
  lblDays_[2] = &AddControl(ControlKind::kLabel, "lblDays", {3000, 3240, 1455, 255},
                            // TRANSLATORS: points left, at the third block of
                            // statistics, which covers the whole log.
                            Tr("<--All days in log file"), nullptr, 2);
  // Each period's awake time in the strip, in a row its boxes leave free
  // beside the block, so the narrow window shows what it always showed.
  constexpr int kAwakeTop[3] = {840, 2280, 3000};
  for (int block = 0; block < 3; ++block) {
    lblAwake_[block] = &AddControl(ControlKind::kLabel, "lblAwake",
                                   {3000, kAwakeTop[block], 1590, 255}, "", nullptr, block);
  }
}

frmStats::~frmStats() { ScanBatch::Cancel(this); }

void frmStats::OnCreate() { RecomputeStats(); }

void frmStats::RecomputeStats() {
  if (chtDays.visible()) {
    // The chart's days come from the same read of the log as the sums.
    PeriodTotals totals;
    const std::vector<DayUptime> days = ScanLogWithDays(totals, ChartDays());
    subShowStats(totals);
    chtDays.SetChart(DaysChart(days));
  } else {
    // At start-up the scan waits for the periods the settings give, and is
    // shared with the Options window's average.
    ScanBatch::Request(this, [this](const PeriodTotals& totals) { subShowStats(totals); });
  }
  subUpdateDaysCaptions();
}

int frmStats::ChartDays() {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  return std::clamp<int>(long_days, 0, kMostChartDays);
}

void frmStats::subUpdateChart() { chtDays.SetChart(DaysChart(LogFileDays(ChartDays()))); }

void frmStats::subShowStats(const PeriodTotals& totals) {
  const PeriodSumsArray periods = PeriodSumsOf(totals, ReportDays);
  lblStatsHeader(2).SetText(PeriodHeader(periods[2].days));
  for (size_t block = 0; block < periods.size(); ++block) {
    // No sessions, no average: an empty line rather than an earlier scan's
    // average beside "Sessions: 0".
    const std::array<std::string, kLinesPerPeriod> lines = PeriodLines(periods[block]);
    for (int line = 0; line < kLinesPerPeriod; ++line) {
      lblStat(static_cast<int>(block) * kLinesPerPeriod + line).SetText(lines[line]);
    }
    lblAwake(static_cast<int>(block)).SetText(AwakeLine(periods[block]));
    lblAwake(static_cast<int>(block)).SetTooltip(AwakeTip(periods[block]));
  }
}

void frmStats::subUpdateDaysCaptions() {
  int16_t short_days = 0;
  int16_t long_days = 0;
  subReportDays(short_days, long_days, 1);
  lblStatsHeader(0).SetText(PeriodHeader(short_days));
  lblStatsHeader(1).SetText(PeriodHeader(long_days));
  txtReportDays(0).SetText(PeriodText(short_days));
  txtReportDays(1).SetText(PeriodText(long_days));
}

void frmStats::StoreBoxes() {
  // A box whose number does not fit 16 bits leaves its period as it is; the
  // recompute that follows a Recompute then shows the period kept.
  std::array<int16_t, 2> periods = ReportDays;
  for (int index = 0; index < 2; ++index) {
    try {
      periods[index] = RoundToInt16(NumericValue(txtReportDays(index).text()));
    } catch (const OverflowError&) {
    }
  }
  subReportDays(periods[0], periods[1], 2);
}

void frmStats::cmdRecompute_Click() {
  StoreBoxes();
  RecomputeStats();
}

void frmStats::cmdOK_Click() {
  StoreBoxes();
  Unload();  // destroys this window: nothing may follow
}

void frmStats::cmdConfigure_Click() {
  const bool widen = rect().width <= kNarrowWidth;
  // The chart lies across the wide window: narrowed, the window is as tall
  // as it was before the chart.
  if (!widen) ShowChart(false);
  SetSize(widen ? kWideWidth : kNarrowWidth, rect().height);
}

void frmStats::cmdChart_Click() { ShowChart(!chtDays.visible()); }

void frmStats::ShowChart(bool show) {
  if (show == chtDays.visible()) return;
  if (show) subUpdateChart();
  chtDays.SetVisible(show);
  // Its access key works in the narrow window too, which then widens.
  const int width = show ? std::max(rect().width, kWideWidth) : rect().width;
  SetClientSize(width - 2 * frame_twips(), show ? kChartClientHeight : kClientHeight);
}

}  // namespace kestrova
