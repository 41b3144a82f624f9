// The windows' captions that sit tightest in their boxes, on two forms laid
// out as the Options and Statistics windows lay them out, for the backends'
// tests that every caption shows whole in the face actually used: in the
// language the test runs in (English, or the catalogue it started).
#pragma once

#include <string>
#include <vector>

#include "gui/gui.h"
#include "i18n/translate.h"

namespace kestrova::gui::testing {

struct CaptionForms {
  Form options{"frmOptionsCaptions"};
  Form stats{"frmStatsCaptions"};
  std::vector<Control*> captions;  // the ones to check

  CaptionForms() {
    options.SetClientSize(5460, 3840);
    Add(options, ControlKind::kLabel, {840, 480, 975, 255}, "Click to visit:");
    Control& display = Add(options, ControlKind::kFrame, {3840, 840, 1575, 1215}, "Display");
    Add(options, ControlKind::kCheckBox, {120, 480, 1320, 195}, "&Always on top", &display);
    Add(options, ControlKind::kCheckBox, {120, 840, 1320, 195}, "&Invisible", &display);
    Control& size = Add(options, ControlKind::kFrame, {120, 2160, 1455, 1095}, "Display Size");
    const char* sizes[] = {"Sma&ll", "&Medium", "&Large"};
    for (int index = 0; index < 3; ++index) {
      Add(options, ControlKind::kOptionButton, {240, 240 + 240 * index, 855, 255}, sizes[index],
          &size);
    }
    Control& log = Add(options, ControlKind::kFrame, {1680, 2160, 3735, 1095}, "Log File");
    Add(options, ControlKind::kCheckBox, {120, 240, 1335, 195}, "&Keep Log File", &log);
    Add(options, ControlKind::kCommandButton, {120, 600, 1095, 375}, "&View", &log);
    Add(options, ControlKind::kCommandButton, {1320, 600, 1095, 375}, "&Clear", &log);
    Add(options, ControlKind::kCommandButton, {4200, 2760, 1095, 375}, "&Show Stats");
    Add(options, ControlKind::kCommandButton, {3360, 3360, 975, 375}, "E&xit");

    // Narrow, as the Statistics window opens; Widen() is its Configure.
    stats.SetClientSize(2910, 4380);
    const Font bold{"MS Sans Serif", 8.25, true, false};
    const std::string last_days = Fill(TrN("Last {n} days:", "Last {n} days:", 30), {{"n", "30"}});
    Add(stats, ControlKind::kLabel, {120, 1440, 1935, 255}, last_days.c_str()).SetFont(bold);
    const std::string average = Tr("Average: ") + std::string("00:13:45:12");
    Add(stats, ControlKind::kLabel, {600, 2160, 2175, 255}, average.c_str());
    Add(stats, ControlKind::kLabel, {3000, 120, 2175, 255}, "Time Periods:").SetFont(bold);
    Add(stats, ControlKind::kLabel, {3960, 520, 615, 255}, "Days");
    Add(stats, ControlKind::kLabel, {3000, 3240, 1455, 255}, "<--All days in log file");
    // A period's awake time, at the wide window's right edge.
    const std::string awake = Tr("Awake: ") + std::string(Tr("unknown"));
    Add(stats, ControlKind::kLabel, {3000, 840, 1590, 255}, awake.c_str());
    Add(stats, ControlKind::kCommandButton, {360, 3960, 1095, 375}, "&Configure...");
    Add(stats, ControlKind::kCommandButton, {3360, 3960, 1095, 375}, "Recompute");
  }

  void Widen() { stats.SetClientSize(4590, 4380); }

  // The caption as shown: without its access key mark.
  static std::string Shown(const Control& control) {
    std::string shown;
    const std::string& text = control.text();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && i + 1 < text.size()) ++i;
      shown += text[i];
    }
    return shown;
  }

 private:
  Control& Add(Form& form, ControlKind kind, const Rect& rect, const char* text,
               Control* frame = nullptr) {
    Control& control =
        form.AddControl(kind, "ctl" + std::to_string(captions.size()), rect, Tr(text), frame);
    captions.push_back(&control);
    return control;
  }
};

}  // namespace kestrova::gui::testing
