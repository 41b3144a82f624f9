#include "ui/frmOptions.h"

#include <string>

#include "core/program_identity.h"
#include "files/File_Functions.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/frmStats.h"
#include "stats/log_file_totals.h"
#include "stats/scan_batch.h"
#include "ui/Internet.h"
#include "ui/Utilities.h"
#include "ui/frmMain.h"
#include "ui/user_guide.h"
#include "version.h"

namespace kestrova {

std::string AverageUpTime;

namespace {

using gui::ControlKind;

constexpr char kCrLf[] = "\r\n";
// TRANSLATORS: the tooltip of the link to the maker's web page.
constexpr char kMakersTooltip[] = TR_NOOP("Brellwick's web site");

// How a user ends a program that shows no window: each system's own way.
// TRANSLATORS: completes "...you will have to close {title} by shutting down
// the computer, or {how}and restart {title}"; keep the space at the end.
#ifdef _WIN32
constexpr char kHowToEndIt[] = TR_NOOP("using the task manager (use Ctrl-Alt-Delete) ");
#else
constexpr char kHowToEndIt[] = TR_NOOP("using a system monitor (or the kill command) ");
#endif

}  // namespace

std::string AboutLine() { return Identity().title + " v" + VersionText(); }

std::string InvisibleModeQuestion() {
  const std::string title = Identity().title;
  const std::string how = Tr(kHowToEndIt);
  // One text a paragraph: the line ends are the system's, not the translators'.
  return std::string(Tr("Switch to invisible mode?")) + kCrLf + kCrLf +
         // TRANSLATORS: {title} is the program's name. The "display" is the
         // small window that shows the uptime.
         Fill(Tr("Running in invisible mode makes {title}'s display invisible to the user, even "
                 "though the program is still running.  Thus, {title} will still add log file "
                 "entries and will continue to run in the background"),
              {{"title", title}}) +
         kCrLf + kCrLf +
         // TRANSLATORS: {title} is the program's name; {how} is a way to end a
         // program, e.g. "using a system monitor (or the kill command) ".
         Fill(Tr("Note: Immediately after switching to invisible mode, you will no longer be able "
                 "to see the main display, but the options screen will remain visible.  If you "
                 "also close the options screen you will no longer be able to access or see "
                 "{title}.  In order to regain access, you will have to close {title} by shutting "
                 "down the computer, or {how}and restart {title}."),
              {{"title", title}, {"how", how}}) +
         kCrLf + kCrLf +
         // TRANSLATORS: "/i" is typed as it stands; {title} is the program's name.
         Fill(Tr("Tip: You can start {title} in invisible mode by using the \"/i\" command line "
                 "switch when launching the program."),
              {{"title", title}});
}

frmOptions::frmOptions()
    : gui::Form("frmOptions"),
      lblHelp(AddControl(ControlKind::kLabel, "lblHelp", {120, 120, 5295, 375}, "")),
      lblClick(AddControl(ControlKind::kLabel, "lblClick", {840, 480, 975, 255},
                          // TRANSLATORS: before the link to the maker's web page
                          // (or to the user guide).
                          Tr("Click to visit:"))),
      lblBrellwick(
          AddControl(ControlKind::kLabel, "lblBrellwick", {1680, 480, 3255, 255}, LinkCaption())),
      frmUpTime(AddControl(ControlKind::kFrame, "frmUpTime", {120, 840, 3615, 1215},
                           // TRANSLATORS: a frame's title; "uptime" is the time
                           // since the computer started, not availability.
                           Tr("UpTime"))),
      lblUpTime(
          AddControl(ControlKind::kLabel, "lblUpTime", {240, 240, 3255, 855}, "", &frmUpTime)),
      frmDisplay(AddControl(ControlKind::kFrame, "frmDisplay", {3840, 840, 1575, 1215},
                            // TRANSLATORS: a frame's title: how the small window
                            // that shows the uptime behaves.
                            Tr("Display"))),
      chkOnTop(AddControl(ControlKind::kCheckBox, "chkOnTop", {120, 480, 1320, 195},
                          // TRANSLATORS: "&" marks the access key.
                          Tr("&Always on top"), &frmDisplay)),
      chkInvisible(AddControl(ControlKind::kCheckBox, "chkInvisible", {120, 840, 1320, 195},
                              // TRANSLATORS: hides the uptime display; "&" marks the
                              // access key.
                              Tr("&Invisible"), &frmDisplay)),
      frmSize(AddControl(ControlKind::kFrame, "frmSize", {120, 2160, 1455, 1095},
                         // TRANSLATORS: a frame's title: the uptime display's size.
                         Tr("Display Size"))),
      frmLog((AddSizeOptions(frmSize),
              AddControl(ControlKind::kFrame, "frmLog", {1680, 2160, 3735, 1095},
                         // TRANSLATORS: a frame's title: the file with one line per
                         // session of the computer.
                         Tr("Log File")))),
      chkKeepLog(AddControl(ControlKind::kCheckBox, "chkKeepLog", {120, 240, 1335, 195},
                            // TRANSLATORS: "&" marks the access key.
                            Tr("&Keep Log File"), &frmLog)),
      cmdShowLog(AddControl(ControlKind::kCommandButton, "cmdShowLog", {120, 600, 1095, 375},
                            // TRANSLATORS: opens the log file in a text viewer.
                            Tr("&View"), &frmLog)),
      cmdClearLog(AddControl(ControlKind::kCommandButton, "cmdClearLog", {1320, 600, 1095, 375},
                             // TRANSLATORS: erases the log file, after asking.
                             Tr("&Clear"), &frmLog)),
      // Lies over the right part of the Log File frame, on the window itself.
      cmdStats(AddControl(ControlKind::kCommandButton, "cmdStats", {4200, 2760, 1095, 375},
                          // TRANSLATORS: opens the Statistics window.
                          Tr("&Show Stats"))),
      cmdExit(AddControl(ControlKind::kCommandButton, "cmdExit", {3360, 3360, 975, 375},
                         // TRANSLATORS: ends the program; "&" marks the access key.
                         Tr("E&xit"))),
      cmdOK(AddControl(ControlKind::kCommandButton, "cmdOK", {4440, 3360, 975, 375}, Tr("OK"))) {
  // TRANSLATORS: the window's title; {title} is the program's name.
  SetCaption(Fill(Tr("{title} Options"), {{"title", Identity().title}}));
  border_style = gui::BorderStyle::kFixedSingle;
  control_box = false;  // no close button: OK hides, Exit ends the program
  show_in_taskbar = true;
  SetClientSize(5460, 3840);
  // Enter is OK; Escape hides the window, as OK and a close do.
  default_button = &cmdOK;
  escape_closes = true;

  lblHelp.SetFont({"Tahoma", 9, true, false});
  lblHelp.SetAlignment(gui::Alignment::kCenter);
  lblClick.SetTooltip(Tr(kMakersTooltip));
  lblBrellwick.SetFont({"MS Sans Serif", 8.25, true, true});
  lblBrellwick.SetForeColor({0, 0, 255});
  lblBrellwick.SetAlignment(gui::Alignment::kCenter);
  lblBrellwick.SetTooltip(Tr(kMakersTooltip));
  lblBrellwick.SetTakesFocus(true);  // a link: Tab reaches it, Enter opens it
  // TRANSLATORS: "Show Stats" is the button's caption.
  lblUpTime.SetTooltip(Tr("Summary data.  Show Stats for more..."));
  chkOnTop.SetTooltip(Tr("Keep time display on top of all other windows"));
  chkInvisible.SetTooltip(Tr("Switch to invisible mode.  Click for more details."));
  chkKeepLog.SetTooltip(Tr("Click here to keep a log file, which enables you to view statistics"));
  cmdShowLog.SetTooltip(Tr("View the raw data in log file"));
  cmdClearLog.SetTooltip(Tr("Erase all entries in log file"));
  cmdStats.SetTooltip(Tr("Analyze stats from log file"));
  cmdExit.SetTooltip(Tr("Exit program (and write to log file)"));
  cmdOK.SetTooltip(Tr("Close this window"));

  // Design values first, handlers after, so that designing runs nothing.
  optSize(kDefaultSizeLine).SetValue(1);

  for (int index = 0; index < kDisplaySizeCount; ++index) {
    optSize(index).on_click = [this, index] { optSize_Click(index); };
  }
  chkOnTop.on_click = [this] { chkOnTop_Click(); };
  chkInvisible.on_click = [this] { chkInvisible_Click(); };
  // chkKeepLog has no handler: its value is read at exit and saved.
  cmdShowLog.on_click = [this] { cmdShowLog_Click(); };
  cmdClearLog.on_click = [this] { cmdClearLog_Click(); };
  cmdStats.on_click = [this] { cmdStats_Click(); };
  cmdOK.on_click = [this] { cmdOK_Click(); };
  cmdExit.on_click = [this] { cmdExit_Click(); };
  lblBrellwick.on_click = [this] { lblBrellwick_Click(); };
  // A window manager draws a close button whatever we ask: its close must
  // not take the settings in this window with it, so it hides, as OK does.
  // Only the exit routine destroys the window, after it has saved them.
  on_close_request = [this] { Hide(); };
  // Its summary follows the uptime while it is on the screen.
  on_screen_changed = [] {
    if (frmMain::Exists()) frmMain::Get().OnScreenChanged();
  };
}

void frmOptions::AddSizeOptions(gui::Control& frame) {
  for (int index = 0; index < kDisplaySizeCount; ++index) {
    optSize_[index] =
        &AddControl(ControlKind::kOptionButton, "optSize", {240, 240 + 240 * index, 855, 255},
                    Tr(kDisplaySizes[index].caption), &frame, index);
  }
}

void frmOptions::OnCreate() {
  lblHelp.SetText(AboutLine());
  // Taking the periods may create the statistics window, whose creation
  // scans too: one read of the log serves both.
  ScanBatch batch;
  ScanBatch::Request(&AverageUpTime,
                     [](const PeriodTotals& totals) { AverageUpTime = AverageUpTimeText(totals); });
}

void frmOptions::RefreshSummary() {
  const gui::Control& label = frmMain::Get().Label1;
  // TRANSLATORS: each followed by a duration, days:hours:minutes:seconds;
  // "uptime" is the time since the computer started, not availability.
  lblUpTime.SetText(label.tooltip() + kCrLf + Tr("Average UpTime: ") + AverageUpTime + kCrLf +
                    kCrLf + Tr("Current UpTime: ") + label.text());
}

void frmOptions::optSize_Click(int Index) {
  frmMain::Get().subSetSize(static_cast<int16_t>(Index));
}

void frmOptions::chkOnTop_Click() { frmMain::Get().subOnTop(chkOnTop.value() != 0 ? -1 : 0); }

void frmOptions::chkInvisible_Click() {
  if (chkInvisible.value() == 0) {
    frmMain::Get().Show();
    return;
  }
  // TRANSLATORS: the title of a question's message box.
  const int answer = gui::ShowMessage(InvisibleModeQuestion(), Tr("Confirm"),
                                      gui::MessageButtons::kYesNo, gui::MessageIcon::kQuestion);
  if (answer == gui::kAnswerYes) {
    frmMain::Get().Hide();
  } else {
    // Runs this handler again, which shows the display.
    chkInvisible.SetValue(0);
  }
}

void frmOptions::cmdShowLog_Click() { ViewLog(); }

void frmOptions::cmdClearLog_Click() {
  const int answer =
      gui::ShowMessage(Tr("This will erase all log entries.  Are you sure?"), Tr("Confirm"),
                       gui::MessageButtons::kYesNo, gui::MessageIcon::kNone);
  if (answer == gui::kAnswerYes) subClearLog();  // Escape, a close or Cancel keep the log
}

void frmOptions::cmdStats_Click() {
  if (CurrentPlatform().IsNormalFile(LogPath())) {
    // Shows the last computation, or creates the window anew (which scans)
    // when OK or its close button destroyed it.
    frmStats::Get().ShowModal();
    return;
  }
  gui::ShowMessage(
      // TRANSLATORS: "Keep Log File" names the check box of that caption; use
      // its translation, without the access key's "&".
      Tr("Can't display statistics because the log file was not found.  Make sure the \"Keep Log "
         "File\" option is checked if you want to keep track of stats."),
      // TRANSLATORS: the title of a warning's message box.
      Tr("Warning"), gui::MessageButtons::kOk, gui::MessageIcon::kNone);
}

void frmOptions::cmdOK_Click() { Hide(); }

void frmOptions::cmdExit_Click() { subExitProgram(); }

void frmOptions::lblBrellwick_Click() {
  std::string target;  // empty: the maker's web page, or the user guide
  OpenFileOrLocation(target);
  Hide();
}

}  // namespace kestrova
