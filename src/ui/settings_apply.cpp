// The settings file applied through the windows' controls, and read back
// from them: the controls hold the settings while the program runs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/values.h"
#include "files/File_Functions.h"
#include "gui/gui.h"
#include "stats/frmStats.h"
#include "stats/report_days.h"
#include "ui/Utilities.h"
#include "ui/frmMain.h"
#include "ui/frmOptions.h"

namespace kestrova {
namespace {

// A period as the statistics window writes its boxes: a blank before it
// when it is not negative (" 7", "-5").
std::string PeriodBoxText(double days) {
  std::string text = NumberField(days);
  text.pop_back();  // the field's closing blank
  return text;
}

// The number a period box holds, as the file keeps it. A number too large
// to write at all ("1e999") would cost every other setting of the run, so
// the period in effect is kept instead.
double SavedPeriod(int index) {
  const double value = NumericValue(frmStats::Get().txtReportDays(index).text());
  if (std::isfinite(value)) return value;
  int16_t periods[2] = {0, 0};
  subReportDays(periods[0], periods[1], 1);
  return periods[index];
}

// The settings in file order; stops (returns) at the first line the file
// did not give. Throws when a value cannot be applied.
void Apply(const SettingsReading& reading) {
  const SettingsValues& values = reading.values;
  if (!reading.Has(kLeftLine)) return;

  frmMain& main = frmMain::Get();
  const gui::Rect saved{values.left, values.top, main.rect().width, main.rect().height};
  if (OnAnyScreen(saved, gui::CurrentBackend().ScreenRects())) {
    main.SetPosition(values.left, values.top);
  }

  for (int i = 0; i < kDisplaySizeCount; ++i) {
    if (!reading.Has(kFirstSizeLine + i)) return;
    const double value = values.sizes[i];
    // Selecting runs the option's click, which applies its size; the options
    // exclude one another, so the last true line decides.
    frmOptions::Get().optSize(i).SetValue(value != 0 ? 1 : 0);
    if (value == -1) main.subSetSize(static_cast<int16_t>(i));
  }

  if (!reading.Has(kKeepLogLine)) return;
  frmOptions::Get().chkKeepLog.SetValue(values.keep_log);  // refuses values but 0 and 1

  if (!reading.Has(kOnTopLine)) return;
  frmOptions::Get().chkOnTop.SetValue(values.on_top);
  main.subOnTop(values.on_top != 0 ? -1 : 0);

  if (!reading.Has(kShortDaysLine)) return;
  frmStats::Get().txtReportDays(0).SetText(PeriodBoxText(values.short_days));
  if (!reading.Has(kLongDaysLine)) return;
  frmStats::Get().txtReportDays(1).SetText(PeriodBoxText(values.long_days));

  int16_t short_days = RoundToInt16(values.short_days);
  int16_t long_days = RoundToInt16(values.long_days);
  subReportDays(short_days, long_days, 2);
  frmStats::Get().RecomputeStats();
}

}  // namespace

bool OnAnyScreen(const gui::Rect& window, const std::vector<gui::Rect>& screens) {
  if (screens.empty()) return true;
  return std::any_of(screens.begin(), screens.end(), [&](const gui::Rect& screen) {
    const int64_t left = std::max<int64_t>(window.left, screen.left);
    const int64_t top = std::max<int64_t>(window.top, screen.top);
    const int64_t right =
        std::min<int64_t>(int64_t{window.left} + window.width, int64_t{screen.left} + screen.width);
    const int64_t bottom =
        std::min<int64_t>(int64_t{window.top} + window.height, int64_t{screen.top} + screen.height);
    return left < right && top < bottom;
  });
}

void subLoadSettings() {
  try {
    Apply(ReadSettingsFile(SettingsPath()));
  } catch (const std::exception&) {
    // A value that does not fit or is refused: the rest keeps its current value.
  }
}

void subSaveSettings() {
  try {
    SettingsValues values;
    const gui::Rect& main = frmMain::Get().rect();
    values.top = main.top;
    values.left = main.left;
    frmOptions& options = frmOptions::Get();
    for (int i = 0; i < kDisplaySizeCount; ++i)
      values.sizes[i] = options.optSize(i).value() != 0 ? -1 : 0;
    values.keep_log = static_cast<int16_t>(options.chkKeepLog.value());
    values.on_top = static_cast<int16_t>(options.chkOnTop.value());
    // Reading the boxes creates the statistics window if it was destroyed;
    // its creation writes the current periods into them.
    values.short_days = SavedPeriod(0);
    values.long_days = SavedPeriod(1);
    WriteSettingsFile(SettingsPath(), values);
  } catch (const std::exception&) {
    // Nothing is reported; the old file stays as it was.
  }
}

}  // namespace kestrova
