#include "ui/frmMain.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "clock/Time_Functions.h"
#include "core/program_identity.h"
#include "files/File_Functions.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/frmStats.h"
#include "ui/Form_Drag_Functions.h"
#include "ui/Utilities.h"
#include "ui/display_sizes.h"
#include "ui/frmOptions.h"
#include "ui/second_timer.h"

namespace kestrova {
namespace {

// While Keep Log File is checked, the session's record is also written this
// often, so a crash or a power cut loses at most this much of the session.
constexpr int64_t kLogEveryMs = 60'000;

// How far a tick may stray from kTickMarginMs after the second's change
// before the timer is set anew.
constexpr int kTickSlackMs = 4;

}  // namespace

frmMain::frmMain()
    : gui::Form("frmMain"),
      Label1(AddControl(gui::ControlKind::kLabel, "Label1", {10, 0, 1160, 255},
                        // TRANSLATORS: shown only for a moment before the
                        // first time; "uptime" is the time since the
                        // computer started, not availability.
                        Tr("UpTime"))),
      Timer1(AddTimer()) {
  // Never shown as a title: window lists and the window manager see it.
  SetCaption(Identity().title);
  border_style = gui::BorderStyle::kNone;
  control_box = false;
  show_in_taskbar = false;
  SetClientSize(1185, 255);

  Label1.SetForeColor({0, 0, 64});
  Label1.SetFont({"MS Sans Serif", 9.75, true, false});
  // TRANSLATORS: the tooltip of the uptime display, a small window without
  // a title bar: drag it with the left button; the right button opens the
  // Options window (from which the program can be ended).
  Label1.SetTooltip(Tr("Usage: left mouse button to move, right to exit."));
  Label1.on_mouse_down = [this](gui::MouseButton button) { Label1_MouseDown(button); };
  Label1.on_mouse_up = [this](gui::MouseButton button) { Label1_MouseUp(button); };

  Timer1.SetInterval(1000);
  Timer1.on_tick = [this] { Timer1_Timer(); };

  on_screen_changed = [this] { OnScreenChanged(); };

  // The keyboard's way to the Options window, as the right button's.
  outline_focus = true;
  on_key = [](gui::Key key) {
    if (key != gui::Key::kEnter && key != gui::Key::kSpace && key != gui::Key::kContextMenu) {
      return false;
    }
    frmOptions::Get().Show();
    return true;
  };

  // It has no close button: a close request comes from the system (the
  // session ending, the task being ended) and ends the program.
  on_close_request = [] { subExitProgram(); };

  // The start time's line goes into the tooltip.
  SetStartTimeSink([this](const std::string& line) { Label1.SetTooltip(line); });
  // The report periods are read from the statistics window's boxes, before
  // start-up's settings first ask for them.
  ConnectReportDaysSource();
}

frmMain::~frmMain() {
  SetReportDaysSource(nullptr);
  SetStartTimeSink(nullptr);
}

void frmMain::OnCreate() { StartUp(ArgumentText()); }

void frmMain::Label1_MouseDown(gui::MouseButton button) {
  if (button == gui::MouseButton::kLeft) subDragForm(*this);
}

void frmMain::Label1_MouseUp(gui::MouseButton button) {
  if (button == gui::MouseButton::kRight) frmOptions::Get().Show();
}

void frmMain::subOnTop(int16_t State) { SetTopMost(State == -1); }

void frmMain::subSetSize(int16_t Index) {
  if (Index >= 0 && Index < kDisplaySizeCount) {
    const DisplaySize& size = kDisplaySizes[Index];
    SetSize(size.width, size.height);
    gui::Font font = Label1.font();
    font.size = size.font_points;
    font.bold = size.bold;
    Label1.SetFont(font);
  }
  // As tall as the whole window but 10 twips down: its foot is cut off.
  Label1.SetRect({10, 10, rect().width - 20, rect().height});
}

void frmMain::StartTimer() {
  const int64_t tick = CurrentPlatform().TickMilliseconds();
  last_log_tick_ = tick;
  Timer1.SetInterval(MillisecondsToNextTick(tick));
  Timer1.SetEnabled(true);
}

void frmMain::Timer1_Timer() {
  // Read before the uptime, so that the next change is never aimed past.
  const int64_t tick = CurrentPlatform().TickMilliseconds();
  Label1.SetText(UpTimeText());
  // Every tick, so that two sleeps a minute apart count as two.
  BootAwakeClock().Read();

  const bool minute_due = tick - last_log_tick_ >= kLogEveryMs;
  if (minute_due) last_log_tick_ = tick;
  // With nothing on the screen, a wake-up a second would only cost: the
  // minute's record is all there is to do until something is shown again.
  // The wait is set before the work below, which may take a while.
  waiting_for_minute_ = !on_screen() && !(frmOptions::Exists() && frmOptions::Get().on_screen());
  if (waiting_for_minute_) {
    Timer1.SetInterval(static_cast<int>(last_log_tick_ + kLogEveryMs - tick) + kTickMarginMs);
  } else {
    AimNextTick(tick);
  }

  frmOptions& options = frmOptions::Get();
  if (options.visible()) options.RefreshSummary();

  if (minute_due && options.chkKeepLog.value() == 1) {
    // The write waits for the disk; the new second is on screen first.
    Label1.Refresh();
    subWriteLog();
  }
}

void frmMain::AimNextTick(int64_t tick) {
  // While the ticks come within a few ms of their aim, the timer keeps its
  // one-second period: set anew every second, it would cost a call to the
  // window system each time (under Wine, a wake-up of its server).
  const int next = MillisecondsToNextTick(tick);
  const bool on_aim = std::abs(next - 1000) <= kTickSlackMs;
  if (on_aim && Timer1.interval_ms() == 1000) return;
  Timer1.SetInterval(on_aim ? 1000 : next);
}

void frmMain::OnScreenChanged() {
  if (!Timer1.enabled() || !waiting_for_minute_) return;
  if (on_screen() || (frmOptions::Exists() && frmOptions::Get().on_screen())) Timer1_Timer();
}

}  // namespace kestrova
