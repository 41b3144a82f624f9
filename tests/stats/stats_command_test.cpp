// --stats against a hand calculation on a fixture log, and against what the
// statistics window shows for the same files after a real start-up.

#include "stats/stats_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/boot_file.h"
#include "files/boot_info_file.h"
#include "stats/stats_report.h"
#include "support/main_window_test_support.h"
#include "ui/command_line.h"

namespace kestrova::main_window_test {
namespace {

// Now is 2024-03-10 12:00:00; the system started an hour ago, at 11:00.
const char kFixtureLog[] =
    // 19 days and 2 hours old: in the whole log only.
    "#2024-02-20 10:00:00#,#2024-02-20 15:00:00#,\"00:05:00:00\"\r\n"
    // Across midnight, 3.6 days old: in the long period (5 days).
    "#2024-03-06 22:00:00#,#2024-03-07 04:00:00#,\"00:06:00:00\"\r\n"
    "#2024-03-08 09:00:00#,#2024-03-08 10:00:00#,\"garbage\"\r\n"
    // Within the short period (2 days): two boots whose times overlap, two
    // sessions in the sums and on their day, whose hours count once.
    "#2024-03-09 08:00:00#,#2024-03-09 10:00:00#,\"00:02:00:00\"\r\n"
    "#2024-03-09 09:00:00#,#2024-03-09 09:30:00#,\"00:00:30:00\"\r\n"
    // The running boot's record from half an hour after it started.
    "#2024-03-10 11:00:00#,#2024-03-10 11:30:00#,\"00:00:30:00\"\r\n";

// Periods 2 and 5 days.
const SettingsValues kFixtureSettings{.top = 900, .left = 1800, .short_days = 2, .long_days = 5};

class StatsCommandTest : public MainWindowTest {
 protected:
  struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
  };
  Outcome Run(const std::vector<std::string>& arguments) {
    Outcome outcome;
    outcome.status = RunCommandLineAction(arguments, outcome.out, outcome.err);
    return outcome;
  }

  // The statistics window's three blocks, header first, as a real start-up
  // with the same files shows them.
  static std::vector<std::string> WindowBlocks(frmStats& stats) {
    std::vector<std::string> lines;
    for (int block = 0; block < 3; ++block) {
      lines.push_back(stats.lblStatsHeader(block).text());
      for (int line = 0; line < 3; ++line) lines.push_back(stats.lblStat(block * 3 + line).text());
    }
    return lines;
  }
};

TEST_F(StatsCommandTest, JsonMatchesAHandCalculationAndTheWindow) {
  WriteSettings(kFixtureSettings);
  WriteBytes(LogFile(), kFixtureLog);

  const Outcome json = Run({"--stats", "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  // Short: 2 h + 30 min + 30 min; long adds the 6 h across midnight; all
  // adds the 5 h; the oldest is 19 days old. Days: 03-06 from 22:00,
  // 03-07 to 04:00, 03-09 the union 08:00 to 10:00, and today the running
  // boot up to now, which holds its own older record.
  EXPECT_EQ(json.out, R"({
  "short": {"days": 2, "sessions": 3, "total_seconds": 10800, "average_seconds": 3600, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
  "long": {"days": 5, "sessions": 4, "total_seconds": 32400, "average_seconds": 8100, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
  "all": {"days": 19, "sessions": 5, "total_seconds": 50400, "average_seconds": 10080, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
  "uptime_per_day": [
    {"date": "2024-03-06", "seconds": 7200, "sessions": 1, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
    {"date": "2024-03-07", "seconds": 14400, "sessions": 1, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
    {"date": "2024-03-08", "seconds": 0, "sessions": 0, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
    {"date": "2024-03-09", "seconds": 7200, "sessions": 2, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0},
    {"date": "2024-03-10", "seconds": 3600, "sessions": 1, "awake_seconds": null, "asleep_seconds": null, "awake_sessions": 0}
  ]
}
)");

  // The window shows the same figures after a start-up with the same files.
  NewProcess();
  Start();
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(WindowBlocks(stats),
            (std::vector<std::string>{
                "Last 2 days:", "Sessions: 3", "Total: 00:03:00:00", "Average: 00:01:00:00",
                "Last 5 days:", "Sessions: 4", "Total: 00:09:00:00", "Average: 00:02:15:00",
                "Last 19 days:", "Sessions: 5", "Total: 00:14:00:00", "Average: 00:02:48:00"}));
  NewProcess();
  const Outcome plain = Run({"--stats"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out,
            "Last 2 days:\n  Sessions: 3\n  Total: 00:03:00:00\n  Average: 00:01:00:00\n"
            "Last 5 days:\n  Sessions: 4\n  Total: 00:09:00:00\n  Average: 00:02:15:00\n"
            "Last 19 days: (all days in log file)\n  Sessions: 5\n  Total: 00:14:00:00\n"
            "  Average: 00:02:48:00\n");
}

TEST_F(StatsCommandTest, TheCommandUsesThePeriodsStartUpPutsInForce) {
  // The settings file with `values`, cut after its first `lines` lines.
  const auto file = [](SettingsValues values, int lines = kSettingLineCount) {
    values.top = 900;
    values.left = 1800;
    return SettingsLines(values, lines);
  };
  const std::string files[] = {
      "",  // no settings file
      file({.keep_log = 1, .on_top = 1, .short_days = 14, .long_days = 60}),
      file({.short_days = 7.5, .long_days = -5}),
      file({.short_days = 0, .long_days = 0.4}),
      file({.short_days = 14}, kLongDaysLine),                   // ends early
      file({.keep_log = 2, .short_days = 14, .long_days = 60}),  // a check box refuses 2
      file({.short_days = 40000, .long_days = 60}),              // beyond 16 bits
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    NewProcess();
    if (file.empty()) {
      std::filesystem::remove(SettingsFile());
    } else {
      WriteSettings(file);
    }
    Start();
    int16_t short_days = 0, long_days = 0;
    subReportDays(short_days, long_days, 1);
    const std::array<int16_t, 2> in_force =
        PeriodsInForce(ReadSettingsFile(SettingsFile().string()));
    EXPECT_EQ(in_force[0], short_days);
    EXPECT_EQ(in_force[1], long_days);
  }
}

TEST_F(StatsCommandTest, ReadsTheLogItIsGivenOrSaysWhyItCannot) {
  WriteBytes(folder_.path() / "other.log",
             "#2024-03-10 06:00:00#,#2024-03-10 07:00:00#,\"00:01:00:00\"\r\n");
  const std::string other = (folder_.path() / "other.log").string();
  const Outcome csv = Run({"--stats", "--csv", "--log", other});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out.rfind("period,days,sessions,total_seconds,average_seconds,awake_seconds,"
                          "asleep_seconds,awake_sessions\n"
                          "short,7,1,3600,3600,,,0\nlong,30,1,3600,3600,,,0\n"
                          "all,0,1,3600,3600,,,0\n\n"
                          "date,seconds,sessions,awake_seconds,asleep_seconds,awake_sessions\n",
                          0),
            0u)
      << csv.out;
  // Thirty days, today last: the logged hour and the running boot's.
  EXPECT_NE(csv.out.find("\n2024-02-10,0,0,,,0\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\n2024-03-10,7200,2,,,0\n"), std::string::npos) << csv.out;

  // No log of its own yet reads as an empty log; a named one must be there.
  EXPECT_EQ(Run({"--stats"}).status, 0);
  const Outcome missing = Run({"--stats", "--log=" + other + ".none"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "Cannot read " + other + ".none.\n");
  const Outcome folder = Run({"--stats", "--log", folder_.path().string()});
  EXPECT_EQ(folder.status, 1);
}

// The companion beside the log read, the program's or the one named, adds
// the awake and asleep time and changes no other figure.
TEST_F(StatsCommandTest, TheCompanionBesideTheLogAddsTheAwakeAndAsleepTime) {
  const std::string record = "#2024-03-10 06:00:00#,#2024-03-10 07:00:00#,\"00:01:00:00\"\r\n";
  BootFacts facts;
  facts.awake_seconds = 3000;
  facts.asleep_seconds = 600;
  const std::string companion = BootInfoLine(BootInfo{"#2024-03-10 06:00:00#", facts});
  WriteBytes(folder_.path() / "other.log", record);
  WriteBytes(LogFile(), record);
  const std::string other = (folder_.path() / "other.log").string();
  const Outcome plain = Run({"--stats"});

  WriteBytes(folder_.path() / "other.bootinfo", companion);
  const Outcome csv = Run({"--stats", "--csv", "--log", other});
  EXPECT_EQ(csv.out.rfind("period,days,sessions,total_seconds,average_seconds,awake_seconds,"
                          "asleep_seconds,awake_sessions\n"
                          "short,7,1,3600,3600,3000,600,1\nlong,30,1,3600,3600,3000,600,1\n"
                          "all,0,1,3600,3600,3000,600,1\n\n",
                          0),
            0u)
      << csv.out;
  // Today: the record and the running boot, of which only the record tells.
  EXPECT_NE(csv.out.find("\n2024-03-10,7200,2,3000,600,1\n"), std::string::npos) << csv.out;
  // The program's log has a companion of its own, still missing.
  EXPECT_NE(Run({"--stats", "--json"}).out.find("\"awake_seconds\": null"), std::string::npos);

  WriteBytes(folder_.path() / "Kestrova.bootinfo", companion);
  const std::string json = Run({"--stats", "--json"}).out;
  EXPECT_NE(json.find("\"average_seconds\": 3600, \"awake_seconds\": 3000, \"asleep_seconds\": "
                      "600, \"awake_sessions\": 1}"),
            std::string::npos)
      << json;
  EXPECT_EQ(Run({"--stats"}).out, plain.out);
}

// After the clock was stepped, the running boot's start computed now is
// apart from its record's; the boot file tells which record is its own, and
// the two stay one session on their day.
TEST_F(StatsCommandTest, TheRunningBootIsOneSessionWithTheRecordTheBootFileNames) {
  const std::string record = "#2024-03-10 10:59:30#,#2024-03-10 11:30:00#,\"00:00:30:30\"\r\n";
  WriteSettings(kFixtureSettings);
  WriteBytes(LogFile(), record);
  const auto today = [&] {
    const std::string csv = Run({"--stats", "--csv"}).out;
    return csv.substr(csv.rfind("2024-03-10,"));
  };
  // Nothing names the boot: 30 seconds apart are two boots.
  EXPECT_EQ(today(), "2024-03-10,3630,2,,,0\n");
  platform_.boot_identity = "boot-1";
  WriteBytes(folder_.path() / "Kestrova.boot", BootFileText("boot-1", record));
  EXPECT_EQ(today(), "2024-03-10,3630,1,,,0\n");
  // The boot file names another boot.
  WriteBytes(folder_.path() / "Kestrova.boot", BootFileText("boot-0", record));
  EXPECT_EQ(today(), "2024-03-10,3630,2,,,0\n");
}

// Records the writer never writes (a start too old for a 16-bit age, before
// the others; a negative uptime) cost only themselves, and two boots whose
// times overlap are two sessions: --stats, the window and its chart agree.
TEST_F(StatsCommandTest, ABadRecordCostsOnlyItselfInTheReportTheWindowAndTheChart) {
  // The log is larger than a part of the reading, so lines cross parts.
  std::string log = "#1800-01-01 10:00:00#,#1800-01-01 11:00:00#,\"00:01:00:00\"\r\n";
  const std::string note = "; " + std::string(100, '-') + "\r\n";
  while (log.size() < 600 * 1024) log += note;
  log += "#2024-03-08 09:00:00#,#2024-03-08 10:00:00#,\"00:01:00:00\"\r\n";
  log += "#2024-03-09 08:00:00#,#2024-03-09 10:00:00#,\"00:02:00:00\"\r\n";
  log += "#2024-03-09 09:15:00#,#2024-03-09 10:00:00#,\"-1:00:00:00\"\r\n";
  log += "#2024-03-09 09:00:00#,#2024-03-09 09:30:00#,\"00:00:30:00\"";  // no line end
  WriteSettings(kFixtureSettings);
  WriteBytes(LogFile(), log);

  // Short (2 days): the two boots of the 9th; long (5) and all add the 8th.
  const Outcome csv = Run({"--stats", "--csv"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out,
            "period,days,sessions,total_seconds,average_seconds,awake_seconds,asleep_seconds,"
            "awake_sessions\n"
            "short,2,2,9000,4500,,,0\nlong,5,3,12600,4200,,,0\nall,2,3,12600,4200,,,0\n\n"
            "date,seconds,sessions,awake_seconds,asleep_seconds,awake_sessions\n"
            "2024-03-06,0,0,,,0\n2024-03-07,0,0,,,0\n2024-03-08,3600,1,,,0\n"
            "2024-03-09,7200,2,,,0\n2024-03-10,3600,1,,,0\n");
  const Outcome plain = Run({"--stats"});
  EXPECT_EQ(plain.out,
            "Last 2 days:\n  Sessions: 2\n  Total: 00:02:30:00\n  Average: 00:01:15:00\n"
            "Last 5 days:\n  Sessions: 3\n  Total: 00:03:30:00\n  Average: 00:01:10:00\n"
            "Last 2 days: (all days in log file)\n  Sessions: 3\n  Total: 00:03:30:00\n"
            "  Average: 00:01:10:00\n");

  NewProcess();
  Start();
  frmStats& stats = frmStats::Get();
  EXPECT_EQ(WindowBlocks(stats),
            (std::vector<std::string>{
                "Last 2 days:", "Sessions: 2", "Total: 00:02:30:00", "Average: 00:01:15:00",
                "Last 5 days:", "Sessions: 3", "Total: 00:03:30:00", "Average: 00:01:10:00",
                "Last 2 days:", "Sessions: 3", "Total: 00:03:30:00", "Average: 00:01:10:00"}));
  stats.cmdChart.Click();
  std::vector<std::string> tooltips;
  for (const gui::ChartBar& bar : stats.chtDays.chart().bars) tooltips.push_back(bar.tooltip);
  EXPECT_EQ(tooltips,
            (std::vector<std::string>{
                "Wed 6 Mar: not up", "Thu 7 Mar: not up", "Fri 8 Mar: 1 h 0 min up, 1 session",
                "Sat 9 Mar: 2 h 0 min up, 2 sessions",
                "Sun 10 Mar: 1 h 0 min up, 1 session",  // the running boot
            }));
}

}  // namespace
}  // namespace kestrova::main_window_test
