// The main display: a tiny window without a title bar showing the uptime,
// refreshed on each new second. Its creation starts the program and its
// close request ends it.
#pragma once

#include <cstdint>

#include "gui/first_use.h"
#include "gui/gui.h"

namespace kestrova {

class frmMain : public gui::Form {
 public:
  static frmMain& Get() { return gui::FirstUse<frmMain>::Get(); }
  static bool Exists() { return gui::FirstUse<frmMain>::Exists(); }
  static void Unload() { gui::FirstUse<frmMain>::Unload(); }

  gui::Control& Label1;
  gui::Timer& Timer1;

  // -1 keeps the window above all ordinary windows; any other value takes it
  // out of that band.
  void subOnTop(int16_t State);

  // Applies display size `Index` of kDisplaySizes (outer size, label type)
  // and fits the label to the window; any other index only fits the label.
  void subSetSize(int16_t Index);

  // Starts Timer1: its first tick comes just after the uptime's next second
  // begins. The end of start-up calls it.
  void StartTimer();

  // The timer's work: the display, the Options summary while that window is
  // shown, the log record every minute while Keep Log File is checked, and
  // the wait for the next tick: the uptime's next second while the display
  // or the Options window is on the screen, else the next minute's record.
  void Timer1_Timer();

  // The display or the Options window came onto the screen or went: from
  // nothing shown to something, the display catches up at once.
  void OnScreenChanged();

 private:
  // Sets the timer for the next second's change, unless it is on its way.
  void AimNextTick(int64_t tick);
  friend class gui::FirstUse<frmMain>;
  frmMain();
  void OnCreate();  // start-up

  void Label1_MouseDown(gui::MouseButton button);
  void Label1_MouseUp(gui::MouseButton button);

  ~frmMain() override;

  // Tick count of the last periodic log record, or of the timer's start.
  int64_t last_log_tick_ = 0;
  // The timer waits for the minute, not the second: nothing is shown.
  bool waiting_for_minute_ = false;
};

}  // namespace kestrova
