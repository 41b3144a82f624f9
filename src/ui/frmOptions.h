// The Options window, the program's one control panel: display size,
// always on top, invisible mode, keep log; an about line and a live summary;
// the log commands, the statistics, exit, and the maker's web page.
#pragma once

#include <array>
#include <string>

#include "gui/first_use.h"
#include "gui/gui.h"
#include "ui/display_sizes.h"

namespace kestrova {

// Average uptime of all logged sessions, as the summary shows it. Empty
// until the Options window's creation computes it; computed only then.
extern std::string AverageUpTime;

class frmOptions : public gui::Form {
  // Made while the named controls below are made, in the window's order.
  std::array<gui::Control*, kDisplaySizeCount> optSize_{};

 public:
  // Created hidden on first use; its creation computes AverageUpTime.
  static frmOptions& Get() { return gui::FirstUse<frmOptions>::Get(); }
  static bool Exists() { return gui::FirstUse<frmOptions>::Exists(); }
  static void Unload() { gui::FirstUse<frmOptions>::Unload(); }

  gui::Control& lblHelp;
  gui::Control& lblClick;
  gui::Control& lblBrellwick;
  gui::Control& frmUpTime;
  gui::Control& lblUpTime;  // in frmUpTime
  gui::Control& frmDisplay;
  gui::Control& chkOnTop;      // in frmDisplay
  gui::Control& chkInvisible;  // in frmDisplay
  gui::Control& frmSize;
  // optSize(index), one for each of kDisplaySizes, sit in frmSize; `index`
  // out of range throws std::out_of_range.
  gui::Control& optSize(int index) { return *optSize_.at(index); }
  gui::Control& frmLog;
  gui::Control& chkKeepLog;   // in frmLog
  gui::Control& cmdShowLog;   // in frmLog
  gui::Control& cmdClearLog;  // in frmLog
  gui::Control& cmdStats;
  gui::Control& cmdExit;
  gui::Control& cmdOK;

  // Rebuilds the summary from the main display's tooltip and text. The main
  // display's tick calls it while this window is visible.
  void RefreshSummary();

  // Handlers, public so that the backends' tests and ours can run them.
  void optSize_Click(int Index);
  void chkOnTop_Click();
  void chkInvisible_Click();
  void cmdShowLog_Click();
  void cmdClearLog_Click();
  void cmdStats_Click();
  void cmdOK_Click();
  void cmdExit_Click();
  void lblBrellwick_Click();

 private:
  friend class gui::FirstUse<frmOptions>;
  frmOptions();
  void OnCreate();

  // Makes the three size options in frmSize (a design helper for the constructor).
  void AddSizeOptions(gui::Control& frame);
};

// "Kestrova v1.4.2": the about line, from the title and version.
std::string AboutLine();

// The confirmation text for switching to invisible mode.
std::string InvisibleModeQuestion();

}  // namespace kestrova
