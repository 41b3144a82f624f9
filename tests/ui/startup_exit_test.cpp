// Start-up and the exit routine: a second copy, "/i", first run, and an
// exit that saves, logs when asked, and runs once whatever calls it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/values.h"
#include "files/app_folder.h"
#include "files/boot_file.h"
#include "support/main_window_test_support.h"

namespace kestrova::main_window_test {
namespace {

using StartUpTest = MainWindowTest;
using ExitTest = MainWindowTest;

TEST_F(StartUpTest, FirstRunKeepsTheDesign) {
  frmMain& main = Start();
  EXPECT_TRUE(main.visible());
  EXPECT_FALSE(main.position_set());  // the system places it
  EXPECT_EQ(main.rect().width, 1185);
  EXPECT_EQ(main.rect().height, 255);
  EXPECT_FALSE(main.top_most());
  EXPECT_TRUE(main.Timer1.enabled());
  EXPECT_EQ(main.Label1.tooltip(), std::string(kStartedCaption) + "2024-03-10  11:00:00");
  EXPECT_EQ(backend_.Count("show frmMain"), 1);

  EXPECT_EQ(frmOptions::Get().optSize(1).value(), 1);
  EXPECT_EQ(frmOptions::Get().chkKeepLog.value(), 0);
  EXPECT_EQ(frmOptions::Get().chkOnTop.value(), 0);
  EXPECT_FALSE(frmOptions::Get().visible());
  EXPECT_EQ(NumericValue(frmStats::Get().txtReportDays(0).text()), 7);
  EXPECT_EQ(NumericValue(frmStats::Get().txtReportDays(1).text()), 30);
}

TEST_F(StartUpTest, InvisibleOnlyForLowerCaseSlashI) {
  struct Case {
    const char* arguments;
    bool invisible;
  };
  const Case cases[] = {
      {"", false},   {"/i", true},     {"/I", false},  {"x/ix", true},
      {"-i", false}, {"a /i b", true}, {"/ I", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    NewProcess();
    frmMain& main = Start(c.arguments);
    EXPECT_EQ(main.visible(), !c.invisible);
    EXPECT_EQ(backend_.Count("show frmMain"), c.invisible ? 0 : 1);
    EXPECT_TRUE(main.Timer1.enabled());  // it ticks hidden too
    EXPECT_EQ(main.Label1.tooltip().rfind(kStartedCaption, 0), 0u);
    if (frmOptions::Exists()) {
      EXPECT_EQ(frmOptions::Get().chkInvisible.value(), 0);
    }
  }
}

TEST(ArgumentTextTest, ArgumentsJoinedWithoutTheProgram) {
  const char* none[] = {"/usr/bin/kestrova"};
  const char* some[] = {"/usr/bin/kestrova", "x/ix", "--", "/I"};
  EXPECT_EQ(JoinArguments(1, none), "");
  EXPECT_EQ(JoinArguments(4, some), "x/ix -- /I");
}

TEST_F(StartUpTest, InvisibleStartStillAppliesOnTopFromTheFile) {
  WriteSettings(SettingsValues{.top = 300, .left = 600, .on_top = 1});
  frmMain& main = Start("/i");
  EXPECT_FALSE(main.visible());
  EXPECT_TRUE(main.top_most());
}

TEST_F(StartUpTest, OnTopFromTheFileWithoutSwitch) {
  WriteSettings(SettingsValues{.top = 300, .left = 600, .on_top = 1});
  frmMain& main = Start();
  EXPECT_TRUE(main.visible());
  EXPECT_TRUE(main.top_most());
  EXPECT_GE(backend_.Count("topmost frmMain 1"), 1);  // applied when shown
}

TEST_F(StartUpTest, SecondCopyEndsAtOnceTouchingNothing) {
  const std::string settings = SettingsText({.top = 300, .left = 600, .keep_log = 1});
  const std::string log = "#2024-03-01 08:00:00#,#2024-03-01 17:00:00#,\"00:09:00:00\"\r\n";
  WriteSettings(settings);
  WriteBytes(LogFile(), log);
  const auto settings_time = std::filesystem::last_write_time(SettingsFile());

  platform_.claim_single_instance = false;
  testing::internal::CaptureStderr();
  EXPECT_THROW(Start(), ProcessEnded);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(platform_.asked_to_show, 1);  // the running copy shows its Options window
  EXPECT_FALSE(frmOptions::Exists());     // the settings were never read
  EXPECT_FALSE(frmStats::Exists());
  EXPECT_TRUE(backend_.events().empty());
  EXPECT_FALSE(frmMain::Get().Timer1.enabled());
  EXPECT_EQ(frmMain::Get().Label1.tooltip(), "Usage: left mouse button to move, right to exit.");

  // Nothing saves or logs for this copy afterwards, not even the hook for
  // a vanished display.
  EXPECT_TRUE(ExitRoutineHasRun());
  RunExitRoutineOnce();
  EXPECT_EQ(platform_.replace_calls, 0);
  EXPECT_EQ(ReadBytes(SettingsFile()), settings);
  EXPECT_EQ(std::filesystem::last_write_time(SettingsFile()), settings_time);
  EXPECT_EQ(ReadBytes(LogFile()), log);
}

TEST_F(StartUpTest, ASecondCopyThatFindsNoneOfItsUsersSaysWhyItEnds) {
  platform_.claim_single_instance = false;  // another user's copy writes the files
  platform_.running_copy_reached = false;
  testing::internal::CaptureStderr();
  EXPECT_THROW(Start(), ProcessEnded);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Kestrova: another copy is running on the files in " + AppFolder() + "\n");
}

// The claim cannot be trusted (another user's lock that this one cannot
// take): the copy runs, says so once, and writes nothing at all, not even
// at exit or when the log is cleared.
TEST_F(StartUpTest, ACopyThatCannotTrustTheClaimRunsWritingNothing) {
  const std::string settings = SettingsText({.top = 300, .left = 600, .keep_log = 1});
  const std::string log = "#2024-03-01 08:00:00#,#2024-03-01 17:00:00#,\"00:09:00:00\"\r\n";
  WriteSettings(settings);
  WriteBytes(LogFile(), log);
  platform_.claim_trusted = false;
  testing::internal::CaptureStderr();
  frmMain& main = Start();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(main.visible());
  EXPECT_EQ(said, "Kestrova: another copy may be writing the files in " + AppFolder() +
                      " (their lock cannot be taken or trusted by this user), so settings and "
                      "log will not be saved\n");
  main.Timer1.Tick();
  frmOptions::Get().chkOnTop.SetValue(1);
  frmOptions::Get().chkKeepLog.SetValue(1);  // a new boot's record would be appended
  RunExitRoutineOnce();
  EXPECT_EQ(platform_.replace_calls, 0);
  EXPECT_TRUE(platform_.overwritten_paths.empty());
  EXPECT_EQ(ReadBytes(SettingsFile()), settings);
  EXPECT_EQ(ReadBytes(LogFile()), log);
  EXPECT_FALSE(std::filesystem::exists(BootFilePath()));
}

TEST_F(ExitTest, KeepLogOffSavesSettingsAndLeavesTheLog) {
  const std::string log = "#2024-03-01 08:00:00#,#2024-03-01 17:00:00#,\"00:09:00:00\"\r\n";
  WriteBytes(LogFile(), log);
  Start();
  EXPECT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(LogFile()), log);
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsText({}));
}

TEST_F(ExitTest, KeepLogOnWritesTheSessionRecord) {
  Start("/i");
  frmOptions::Get().chkKeepLog.SetValue(1);
  EXPECT_TRUE(Exit());
  EXPECT_EQ(ReadBytes(LogFile()),
            "#2024-03-10 11:00:00#,#2024-03-10 12:00:00#,\"00:01:00:00\"\r\n");
  EXPECT_EQ(SavedSettings().keep_log, 1);
}

TEST_F(ExitTest, RunsOnceWhateverCallsIt) {
  Start();
  frmOptions::Get().chkKeepLog.SetValue(1);
  frmOptions::Get().Show();

  EXPECT_TRUE(Exit());
  // The settings, the log, and the boot file and the companion beside it.
  const int replaced = platform_.replace_calls;
  EXPECT_EQ(replaced, 4);
  EXPECT_FALSE(frmOptions::Exists());  // closed and destroyed
  EXPECT_EQ(backend_.Count("destroy frmOptions"), 1);
  const std::string log = ReadBytes(LogFile());

  // The close request, a second Exit, the hook: each only ends the process.
  platform_.tick_ms += 5000;
  platform_.now.second += 5;
  EXPECT_THROW(frmMain::Get().RequestClose(), ProcessEnded);
  EXPECT_TRUE(Exit());
  RunExitRoutineOnce();
  EXPECT_EQ(platform_.replace_calls, replaced);
  EXPECT_EQ(ReadBytes(LogFile()), log);
  EXPECT_FALSE(frmOptions::Exists());
}

TEST_F(ExitTest, HookForAVanishedDisplaySavesAndLogsOnce) {
  Start();
  frmOptions::Get().chkKeepLog.SetValue(1);
  RunExitRoutineOnce();
  EXPECT_TRUE(ExitRoutineHasRun());
  // The settings, the log, and the boot file and the companion beside it.
  EXPECT_EQ(platform_.replace_calls, 4);
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
  EXPECT_TRUE(std::filesystem::exists(LogFile()));
  // It switched to the headless backend, away from the vanished display.
  EXPECT_NE(&gui::CurrentBackend(), &backend_);
  gui::SetBackend(&backend_);
  EXPECT_TRUE(Exit());  // an exit after it ends the process without a second save
  EXPECT_EQ(platform_.replace_calls, 4);
}

TEST_F(ExitTest, PeriodsSavedFromTheBoxesOrFromTheRecreatedWindow) {
  Start();
  // Edited and not confirmed, while the window lives: the edit is saved.
  frmStats::Get().txtReportDays(0).UserEdited("45");
  EXPECT_TRUE(Exit());
  EXPECT_EQ(SavedSettings().short_days, 45);
  EXPECT_EQ(SavedSettings().long_days, 30);

  // Lost with the window: the exit recreates it, which writes the periods.
  NewProcess();
  Start();
  EXPECT_EQ(ReportDays[0], 45);
  frmStats::Get().txtReportDays(0).UserEdited("9");
  frmStats::Unload();
  EXPECT_TRUE(Exit());
  EXPECT_EQ(SavedSettings().short_days, 45);
  EXPECT_EQ(SavedSettings().long_days, 30);
}

TEST_F(ExitTest, PeriodTooLargeToWriteKeepsThePeriodInEffect) {
  Start();
  frmOptions::Get().optSize(2).Click();
  frmStats::Get().txtReportDays(1).UserEdited("1e999");
  EXPECT_TRUE(Exit());
  // Every other setting is saved; the long period stays the one in effect.
  EXPECT_EQ(ReadBytes(SettingsFile()), SettingsText({.sizes = {0, 0, -1}}));
}

}  // namespace
}  // namespace kestrova::main_window_test
