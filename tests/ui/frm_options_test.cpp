// The Options window: design, the summary, invisible mode with its
// confirmation, on top and sizes, the log commands, the statistics, and the
// ways it closes.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/program_identity.h"
#include "core/values.h"
#include "support/main_window_test_support.h"
#include "ui/command_line.h"
#include "ui/frmOptions.h"
#include "ui/user_guide.h"
#include "version.h"

namespace kestrova::main_window_test {
namespace {

using gui::ControlKind;
using gui::Rect;

class FrmOptionsTest : public MainWindowTest {
 protected:
  // A session that started `days_ago` days before now, up `uptime`.
  std::string Record(double days_ago, const std::string& uptime) const {
    const DateTime now = ToDateTime(platform_.now);
    return DateTimeLiteral(now - days_ago) + "," + DateTimeLiteral(now) + ",\"" + uptime + "\"\r\n";
  }

  // Two sessions of 100 and 201 seconds: an average of 150.5 seconds.
  void WriteTwoSessions() {
    WriteBytes(LogFile(), Record(3, "00:00:01:40") + Record(2, "00:00:03:21"));
  }
};

TEST_F(FrmOptionsTest, DesignPlacesEveryControlInItsFrame) {
  Start();
  ASSERT_TRUE(frmOptions::Exists());  // start-up read the on-top box
  frmOptions& options = frmOptions::Get();
  EXPECT_FALSE(options.visible());
  EXPECT_EQ(options.caption(), "Kestrova Options");
  EXPECT_EQ(options.border_style, gui::BorderStyle::kFixedSingle);
  EXPECT_FALSE(options.control_box);
  EXPECT_TRUE(options.show_in_taskbar);
  EXPECT_FALSE(options.position_set());
  EXPECT_EQ(options.client_width(), 5460);
  EXPECT_EQ(options.client_height(), 3840);

  struct Case {
    const char* name;
    int index;
    ControlKind kind;
    const char* frame;  // null: on the window itself
    Rect rect;
    const char* text;  // null: set at run time
    const char* tooltip;
  };
  const Case cases[] = {
      {"lblHelp", 0, ControlKind::kLabel, nullptr, {120, 120, 5295, 375}, nullptr, ""},
      {"lblClick",
       0,
       ControlKind::kLabel,
       nullptr,
       {840, 480, 975, 255},
       "Click to visit:",
       "Brellwick's web site"},
      {"lblBrellwick",
       0,
       ControlKind::kLabel,
       nullptr,
       {1680, 480, 3255, 255},
       nullptr,
       "Brellwick's web site"},
      {"frmUpTime", 0, ControlKind::kFrame, nullptr, {120, 840, 3615, 1215}, "UpTime", ""},
      {"lblUpTime",
       0,
       ControlKind::kLabel,
       "frmUpTime",
       {240, 240, 3255, 855},
       "",
       "Summary data.  Show Stats for more..."},
      {"frmDisplay", 0, ControlKind::kFrame, nullptr, {3840, 840, 1575, 1215}, "Display", ""},
      {"chkOnTop",
       0,
       ControlKind::kCheckBox,
       "frmDisplay",
       {120, 480, 1320, 195},
       "&Always on top",
       "Keep time display on top of all other windows"},
      {"chkInvisible",
       0,
       ControlKind::kCheckBox,
       "frmDisplay",
       {120, 840, 1320, 195},
       "&Invisible",
       "Switch to invisible mode.  Click for more details."},
      {"frmSize", 0, ControlKind::kFrame, nullptr, {120, 2160, 1455, 1095}, "Display Size", ""},
      {"optSize", 0, ControlKind::kOptionButton, "frmSize", {240, 240, 855, 255}, "Sma&ll", ""},
      {"optSize", 1, ControlKind::kOptionButton, "frmSize", {240, 480, 855, 255}, "&Medium", ""},
      {"optSize", 2, ControlKind::kOptionButton, "frmSize", {240, 720, 855, 255}, "&Large", ""},
      {"frmLog", 0, ControlKind::kFrame, nullptr, {1680, 2160, 3735, 1095}, "Log File", ""},
      {"chkKeepLog",
       0,
       ControlKind::kCheckBox,
       "frmLog",
       {120, 240, 1335, 195},
       "&Keep Log File",
       "Click here to keep a log file, which enables you to view statistics"},
      {"cmdShowLog",
       0,
       ControlKind::kCommandButton,
       "frmLog",
       {120, 600, 1095, 375},
       "&View",
       "View the raw data in log file"},
      {"cmdClearLog",
       0,
       ControlKind::kCommandButton,
       "frmLog",
       {1320, 600, 1095, 375},
       "&Clear",
       "Erase all entries in log file"},
      {"cmdStats",
       0,
       ControlKind::kCommandButton,
       nullptr,
       {4200, 2760, 1095, 375},
       "&Show Stats",
       "Analyze stats from log file"},
      {"cmdExit",
       0,
       ControlKind::kCommandButton,
       nullptr,
       {3360, 3360, 975, 375},
       "E&xit",
       "Exit program (and write to log file)"},
      {"cmdOK",
       0,
       ControlKind::kCommandButton,
       nullptr,
       {4440, 3360, 975, 375},
       "OK",
       "Close this window"},
  };
  ASSERT_EQ(options.controls().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.index) + ")");
    const gui::Control* control = options.Find(c.name, c.index);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, options.controls()[i].get());  // made in the window's order
    EXPECT_EQ(control->kind(), c.kind);
    EXPECT_EQ(control->container(), c.frame ? options.Find(c.frame) : nullptr);
    EXPECT_EQ(control->rect(), c.rect);
    if (c.text != nullptr) {
      EXPECT_EQ(control->text(), c.text);
    }
    EXPECT_EQ(control->tooltip(), c.tooltip);
  }

  EXPECT_EQ(options.lblHelp.text(), "Kestrova v1.4.2");
  EXPECT_EQ(options.lblHelp.font(), (gui::Font{"Tahoma", 9, true, false}));
  EXPECT_EQ(options.lblHelp.alignment(), gui::Alignment::kCenter);
  EXPECT_EQ(options.lblBrellwick.text(), LinkCaption());
  EXPECT_EQ(options.lblBrellwick.font(), (gui::Font{"MS Sans Serif", 8.25, true, true}));
  EXPECT_EQ(options.lblBrellwick.fore_color(), (gui::Color{0, 0, 255}));
  EXPECT_EQ(options.lblBrellwick.alignment(), gui::Alignment::kCenter);

  // Design values: Medium selected, the boxes unchecked.
  EXPECT_EQ(options.optSize(0).value() * 100 + options.optSize(1).value() * 10 +
                options.optSize(2).value(),
            10);
  EXPECT_EQ(options.chkKeepLog.value(), 0);
  EXPECT_EQ(options.chkOnTop.value(), 0);
  EXPECT_EQ(options.chkInvisible.value(), 0);
  EXPECT_EQ(&options.optSize(2), options.Find("optSize", 2));
  EXPECT_THROW(options.optSize(3), std::out_of_range);
}

TEST_F(FrmOptionsTest, SummaryIsRebuiltOnlyWhileShownAndKeepsItsAverage) {
  WriteTwoSessions();
  frmMain& main = Start();
  frmOptions& options = frmOptions::Get();
  EXPECT_EQ(AverageUpTime, "00:00:02:30");

  main.Label1.MouseUp(gui::MouseButton::kRight);  // opens the window
  main.Timer1_Timer();
  EXPECT_EQ(options.lblUpTime.text(), std::string(kStartedCaption) +
                                          "2024-03-10  11:00:00\r\n"
                                          "Average UpTime: 00:00:02:30\r\n"
                                          "\r\n"
                                          "Current UpTime: 00:01:00:00");

  options.cmdOK.Click();
  EXPECT_FALSE(options.visible());
  const std::string hidden_summary = options.lblUpTime.text();
  platform_.tick_ms += 5000;
  main.Timer1_Timer();
  EXPECT_EQ(main.Label1.text(), "00:01:00:05");
  EXPECT_EQ(options.lblUpTime.text(), hidden_summary);

  // Clearing the log does not recompute the average: creation alone does.
  backend_.QueueAnswer(gui::kAnswerYes);
  options.cmdClearLog.Click();
  ASSERT_FALSE(std::filesystem::exists(LogFile()));
  options.Show();
  main.Timer1_Timer();
  EXPECT_EQ(options.lblUpTime.text(), std::string(kStartedCaption) +
                                          "2024-03-10  11:00:00\r\n"
                                          "Average UpTime: 00:00:02:30\r\n"
                                          "\r\n"
                                          "Current UpTime: 00:01:00:05");
  EXPECT_EQ(AverageUpTime, "00:00:02:30");
}

TEST_F(FrmOptionsTest, AverageIsTwoDashesWithoutALog) {
  Start();
  EXPECT_EQ(AverageUpTime, "--");
}

TEST_F(FrmOptionsTest, InvisibleAsksAndHidesOnYes) {
  frmMain& main = Start();
  frmOptions& options = frmOptions::Get();
  options.Show();
  ASSERT_TRUE(main.visible());

  backend_.QueueAnswer(gui::kAnswerYes);
  options.chkInvisible.Click();
  EXPECT_EQ(options.chkInvisible.value(), 1);
  EXPECT_FALSE(main.visible());
  EXPECT_TRUE(options.visible());  // the way back stays on screen
  ASSERT_EQ(backend_.message_boxes().size(), 1u);
  const auto& box = backend_.message_boxes()[0];
  EXPECT_EQ(box.owner, "frmOptions");
  EXPECT_EQ(box.title, "Confirm");
  EXPECT_EQ(box.buttons, gui::MessageButtons::kYesNo);
  EXPECT_EQ(box.icon, gui::MessageIcon::kQuestion);
  EXPECT_EQ(box.text,
            "Switch to invisible mode?\r\n\r\n"
            "Running in invisible mode makes Kestrova's display invisible to the user, even "
            "though the program is still running.  Thus, Kestrova will still add log file entries "
            "and will continue to run in the background\r\n\r\n"
            "Note: Immediately after switching to invisible mode, you will no longer be able to "
            "see the main display, but the options screen will remain visible.  If you also close "
            "the options screen you will no longer be able to access or see Kestrova.  In order "
            "to regain access, you will have to close Kestrova by shutting down the computer, or "
#ifdef _WIN32
            "using the task manager (use Ctrl-Alt-Delete) and restart Kestrova.\r\n\r\n"
#else
            "using a system monitor (or the kill command) and restart Kestrova.\r\n\r\n"
#endif
            "Tip: You can start Kestrova in invisible mode by using the \"/i\" command line switch "
            "when launching the program.");

  // Unchecking shows the display again, without asking.
  options.chkInvisible.Click();
  EXPECT_EQ(options.chkInvisible.value(), 0);
  EXPECT_TRUE(main.visible());
  EXPECT_EQ(backend_.message_boxes().size(), 1u);
}

TEST_F(FrmOptionsTest, InvisibleAnsweredNoUnchecksAndKeepsTheDisplay) {
  frmMain& main = Start();
  frmOptions& options = frmOptions::Get();
  backend_.QueueAnswer(gui::kAnswerNo);
  options.chkInvisible.Click();
  EXPECT_EQ(options.chkInvisible.value(), 0);
  EXPECT_TRUE(main.visible());
  EXPECT_EQ(backend_.message_boxes().size(), 1u);  // the uncheck asks nothing
  EXPECT_EQ(backend_.Count("hide frmMain"), 0);
}

TEST_F(FrmOptionsTest, OnTopAndSizesGoToTheDisplay) {
  frmMain& main = Start();
  frmOptions& options = frmOptions::Get();
  options.chkOnTop.Click();
  EXPECT_TRUE(main.top_most());
  options.chkOnTop.Click();
  EXPECT_FALSE(main.top_most());

  const struct {
    int index;
    int width;
    int height;
  } sizes[] = {{0, 960, 225}, {2, 1500, 350}, {1, 1215, 255}};
  for (const auto& size : sizes) {
    options.optSize(size.index).Click();
    EXPECT_EQ(main.rect().width, size.width) << size.index;
    EXPECT_EQ(main.rect().height, size.height) << size.index;
  }
}

TEST_F(FrmOptionsTest, ViewHandsTheLogToTheViewer) {
  Start();
  frmOptions::Get().cmdShowLog.Click();
  ASSERT_EQ(platform_.viewed.size(), 1u);
  EXPECT_EQ(std::filesystem::path(platform_.viewed[0]), LogFile());
}

TEST_F(FrmOptionsTest, ClearAsksAndDeletesOnlyOnYes) {
  constexpr int kCancel = 2;  // what Escape answers a Yes/No box on some systems
  constexpr int kNoBox = 0;   // the box could not be shown
  const struct {
    bool log_exists;
    int answer;
    bool log_after;
  } cases[] = {
      {true, gui::kAnswerNo, true},
      {true, kCancel, true},
      {true, kNoBox, true},
      {true, gui::kAnswerOk, true},
      {true, gui::kAnswerYes, false},
      {false, gui::kAnswerYes, false},  // the box as usual, and nothing else
  };
  Start();
  frmOptions& options = frmOptions::Get();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "log " << c.log_exists << ", answer " << c.answer);
    std::filesystem::remove(LogFile());
    if (c.log_exists) WriteTwoSessions();
    backend_.Clear();
    backend_.QueueAnswer(c.answer);
    options.cmdClearLog.Click();
    ASSERT_EQ(backend_.message_boxes().size(), 1u);
    const auto& box = backend_.message_boxes()[0];
    EXPECT_EQ(box.text, "This will erase all log entries.  Are you sure?");
    EXPECT_EQ(box.owner, "frmOptions");
    EXPECT_EQ(box.title, "Confirm");
    EXPECT_EQ(box.buttons, gui::MessageButtons::kYesNo);
    EXPECT_EQ(box.icon, gui::MessageIcon::kNone);
    EXPECT_EQ(std::filesystem::exists(LogFile()), c.log_after);
  }
}

TEST_F(FrmOptionsTest, ShowStatsWithoutALogWarnsAndShowsNoWindow) {
  Start();
  frmOptions& options = frmOptions::Get();
  // No log, then a folder where the log would be: neither is a log file.
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "folder" : "no log");
    if (folder) std::filesystem::create_directory(LogFile());
    backend_.Clear();
    options.cmdStats.Click();
    ASSERT_EQ(backend_.message_boxes().size(), 1u);
    const auto& box = backend_.message_boxes()[0];
    EXPECT_EQ(box.text,
              "Can't display statistics because the log file was not found.  Make sure the "
              "\"Keep Log File\" option is checked if you want to keep track of stats.");
    EXPECT_EQ(box.title, "Warning");
    EXPECT_EQ(box.owner, "frmOptions");
    EXPECT_EQ(box.buttons, gui::MessageButtons::kOk);
    EXPECT_EQ(box.icon, gui::MessageIcon::kNone);
    EXPECT_EQ(backend_.Count("modal frmStats"), 0);
    EXPECT_FALSE(frmStats::Get().visible());
  }
}

TEST_F(FrmOptionsTest, ShowStatsShowsTheLastComputationUntilTheWindowIsRemade) {
  WriteBytes(LogFile(), Record(3, "00:00:01:40"));
  Start();
  frmOptions& options = frmOptions::Get();
  WriteTwoSessions();  // the log changes after the start-up scan

  options.cmdStats.Click();
  EXPECT_EQ(backend_.Count("modal frmStats"), 1);
  EXPECT_TRUE(backend_.message_boxes().empty());
  frmStats& stats = frmStats::Get();
  EXPECT_TRUE(stats.visible());
  EXPECT_EQ(stats.lblStat(6).text(), "Sessions: 1");  // no new scan

  stats.cmdOK.Click();
  ASSERT_FALSE(frmStats::Exists());
  options.cmdStats.Click();
  EXPECT_EQ(frmStats::Get().lblStat(6).text(), "Sessions: 2");  // made anew: scanned
}

TEST_F(FrmOptionsTest, OkAndTheWindowManagersCloseBothOnlyHide) {
  Start();
  frmOptions& options = frmOptions::Get();
  options.Show();
  options.cmdOK.Click();
  EXPECT_FALSE(options.visible());
  EXPECT_TRUE(frmOptions::Exists());

  // The user picks Small and Keep Log File, then closes the window with the
  // close button a window manager draws: the choices stay, and the exit
  // saves them and logs the session.
  options.Show();
  options.optSize(0).Click();
  options.chkKeepLog.Click();
  backend_.Clear();
  options.RequestClose();
  ASSERT_TRUE(frmOptions::Exists());
  EXPECT_FALSE(options.visible());
  EXPECT_EQ(backend_.events(), (std::vector<std::string>{"hide frmOptions"}));
  EXPECT_EQ(options.optSize(0).value(), 1);
  EXPECT_EQ(options.chkKeepLog.value(), 1);

  EXPECT_TRUE(Exit());
  const SettingsValues saved = SavedSettings();
  EXPECT_EQ(saved.sizes, (std::array<double, kSizeLineCount>{-1, 0, 0}));
  EXPECT_EQ(saved.keep_log, 1);
  EXPECT_TRUE(std::filesystem::exists(LogFile()));
}

TEST_F(FrmOptionsTest, TitleAndVersionComeFromTheProgramsIdentity) {
  // As the Windows program reads them from its version resource.
  const ProgramIdentity compiled_in = Identity();
  EXPECT_EQ(compiled_in.title, kAppTitle);
  SetIdentity({"Uptimer", 2, 5, 7});
  Start();
  EXPECT_EQ(AboutLine(), "Uptimer v2.5.7");
  std::string out, err;
  EXPECT_EQ(RunCommandLineAction({"--version"}, out, err), 0);
  EXPECT_EQ(out, "Uptimer 2.5.7\n");
  EXPECT_EQ(frmOptions::Get().caption(), "Uptimer Options");
  EXPECT_EQ(frmStats::Get().caption(), "Uptimer Statistics");
  EXPECT_NE(InvisibleModeQuestion().find("Uptimer's display"), std::string::npos);
  SetIdentity(compiled_in);
}

TEST_F(FrmOptionsTest, ExitRunsTheExitRoutine) {
  Start();
  EXPECT_THROW(frmOptions::Get().cmdExit.Click(), ProcessEnded);
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  EXPECT_FALSE(frmOptions::Exists());
}

TEST_F(FrmOptionsTest, TheLinkOpensItsTargetAndHides) {
  Start();
  frmOptions& options = frmOptions::Get();
  options.Show();
  options.lblBrellwick.Click();
  EXPECT_EQ(platform_.opened, std::vector<std::string>{LinkTarget()});
  EXPECT_FALSE(options.visible());
  EXPECT_TRUE(backend_.message_boxes().empty());
}

TEST_F(FrmOptionsTest, TheKeyboardReachesEverything) {
  frmMain& main = Start();
  frmOptions& options = frmOptions::Get();
  options.Show();
  // Enter presses OK from the start; Escape hides, as OK does.
  EXPECT_EQ(options.focus(), &options.cmdOK);
  EXPECT_TRUE(options.KeyPressed(gui::Key::kEnter));
  EXPECT_FALSE(options.visible());
  options.Show();
  EXPECT_TRUE(options.KeyPressed(gui::Key::kEscape));
  EXPECT_FALSE(options.visible());
  EXPECT_TRUE(frmOptions::Exists());

  // Small and Large share L: from OK the first press reaches Small, the
  // second Large, the third Small again, each chosen as it is reached.
  options.Show();
  const int widths[] = {960, 1500, 960};
  for (int index : {0, 2, 0}) {
    EXPECT_TRUE(options.AccessKeyPressed('l', true));
    EXPECT_EQ(options.focus(), &options.optSize(index));
    EXPECT_EQ(main.rect().width, widths[index / 2]);
  }
  // The arrows go round the sizes.
  EXPECT_TRUE(options.KeyPressed(gui::Key::kDown));
  EXPECT_EQ(options.optSize(1).value(), 1);
  EXPECT_EQ(main.rect().width, 1215);

  // Tab reaches the link, Enter opens it (and hides the window).
  options.SetFocus(&options.cmdOK);
  EXPECT_TRUE(options.KeyPressed(gui::Key::kTab));
  EXPECT_EQ(options.focus(), &options.lblBrellwick);
  EXPECT_TRUE(options.KeyPressed(gui::Key::kEnter));
  EXPECT_EQ(platform_.opened, std::vector<std::string>{LinkTarget()});
  EXPECT_FALSE(options.visible());
}

}  // namespace
}  // namespace kestrova::main_window_test
