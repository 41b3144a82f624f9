// The main display: design, sizes, mouse, keep on top, and its timer.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "support/main_window_test_support.h"
#include "ui/second_timer.h"

namespace kestrova::main_window_test {
namespace {

using gui::MouseButton;
using gui::Rect;

using FrmMainTest = MainWindowTest;

TEST_F(FrmMainTest, DesignIsABareTinyWindow) {
  frmMain& main = Start();
  EXPECT_EQ(main.border_style, gui::BorderStyle::kNone);
  EXPECT_FALSE(main.control_box);
  EXPECT_FALSE(main.show_in_taskbar);
  EXPECT_EQ(main.client_width(), 1185);
  EXPECT_EQ(main.client_height(), 255);
  EXPECT_EQ(main.Label1.text(), "UpTime");  // until the first tick
  EXPECT_EQ(main.Label1.rect(), (Rect{10, 0, 1160, 255}));
  EXPECT_EQ(main.Label1.fore_color(), (gui::Color{0, 0, 64}));
  EXPECT_EQ(main.Label1.font(), (gui::Font{"MS Sans Serif", 9.75, true, false}));
  EXPECT_EQ(main.Find("Label1"), &main.Label1);
}

TEST_F(FrmMainTest, SizesSetWindowAndLabel) {
  struct Case {
    int16_t index;
    int width, height;
    double points;
    bool bold;
  };
  const Case cases[] = {
      {0, 960, 225, 6, false},
      {1, 1215, 255, 10, true},
      {2, 1500, 350, 12, true},
  };
  frmMain& main = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    main.subSetSize(c.index);
    EXPECT_EQ(main.rect().width, c.width);
    EXPECT_EQ(main.rect().height, c.height);
    EXPECT_EQ(main.Label1.font().size, c.points);
    EXPECT_EQ(main.Label1.font().bold, c.bold);
    EXPECT_EQ(main.Label1.font().name, "MS Sans Serif");
    // 10 down and as tall as the whole window: the foot is cut off.
    EXPECT_EQ(main.Label1.rect(), (Rect{10, 10, c.width - 20, c.height}));
  }
}

TEST_F(FrmMainTest, OtherSizeIndexOnlyFitsTheLabel) {
  frmMain& main = Start();  // design size 1185 x 255, label at 10, 0
  for (int16_t index : {3, -1, 32767}) {
    main.subSetSize(index);
    EXPECT_EQ(main.rect().width, 1185) << index;
    EXPECT_EQ(main.rect().height, 255) << index;
    EXPECT_EQ(main.Label1.font().size, 9.75) << index;
    EXPECT_EQ(main.Label1.rect(), (Rect{10, 10, 1165, 255})) << index;
  }
}

TEST_F(FrmMainTest, OnlyMinusOneKeepsOnTop) {
  frmMain& main = Start();
  struct Case {
    int16_t state;
    bool top_most;
  };
  const Case cases[] = {{-1, true}, {1, false},  {-1, true},    {0, false},
                        {-1, true}, {-2, false}, {32767, false}};
  for (const Case& c : cases) {
    main.subOnTop(c.state);
    EXPECT_EQ(main.top_most(), c.top_most) << c.state;
  }
  // The shown window's backend heard every call.
  EXPECT_EQ(backend_.Count("topmost frmMain 1"), 3);
}

TEST_F(FrmMainTest, MouseButtons) {
  frmMain& main = Start();
  backend_.Clear();

  // The middle button does nothing, pressed or released; a right press
  // does nothing, nor a left release.
  main.Label1.MouseDown(MouseButton::kMiddle);
  main.Label1.MouseUp(MouseButton::kMiddle);
  main.Label1.MouseDown(MouseButton::kRight);
  main.Label1.MouseUp(MouseButton::kLeft);
  EXPECT_TRUE(backend_.events().empty());
  EXPECT_FALSE(frmOptions::Exists() && frmOptions::Get().visible());

  // The left press hands the window to the system's move.
  main.Label1.MouseDown(MouseButton::kLeft);
  EXPECT_EQ(backend_.events(), std::vector<std::string>{"drag frmMain"});

  // A right release opens the Options window, modeless.
  main.Label1.MouseUp(MouseButton::kRight);
  EXPECT_TRUE(frmOptions::Get().visible());
  EXPECT_EQ(backend_.Count("show frmOptions"), 1);
  EXPECT_EQ(backend_.Count("modal frmOptions"), 0);
}

TEST_F(FrmMainTest, EnterSpaceAndTheMenuKeyOpenOptions) {
  frmMain& main = Start();
  EXPECT_TRUE(main.outline_focus);
  for (const gui::Key key : {gui::Key::kEnter, gui::Key::kSpace, gui::Key::kContextMenu}) {
    if (frmOptions::Exists()) frmOptions::Get().Hide();
    EXPECT_TRUE(main.KeyPressed(key));
    EXPECT_TRUE(frmOptions::Get().visible());
  }
  // Escape must not close the display: that would end the program.
  frmOptions::Get().Hide();
  for (const gui::Key key : {gui::Key::kEscape, gui::Key::kTab, gui::Key::kDown}) {
    main.KeyPressed(key);
  }
  EXPECT_TRUE(main.visible());
  EXPECT_FALSE(frmOptions::Get().visible());
}

TEST_F(FrmMainTest, TickShowsUptimeAndFeedsTheVisibleSummary) {
  platform_.tick_ms = 90'061'000;      // 01:01:01:01
  frmMain& main = Start("/i");         // invisible, and no settings file:
  EXPECT_FALSE(frmOptions::Exists());  // nothing has asked for the Options window yet

  main.Timer1.Tick();
  EXPECT_EQ(main.Label1.text(), "01:01:01:01");
  EXPECT_TRUE(frmOptions::Exists());  // the tick asked whether it is visible
  const std::string hidden_summary = frmOptions::Get().lblUpTime.text();

  platform_.tick_ms += 1000;
  main.Timer1.Tick();
  EXPECT_EQ(frmOptions::Get().lblUpTime.text(), hidden_summary);  // not while hidden

  frmOptions::Get().Show();
  platform_.tick_ms += 1000;
  main.Timer1.Tick();
  EXPECT_EQ(main.Label1.text(), "01:01:01:03");
  const std::string summary = frmOptions::Get().lblUpTime.text();
  EXPECT_EQ(summary.rfind("Current UpTime: 01:01:01:03"),
            summary.size() - std::string("Current UpTime: 01:01:01:03").size())
      << summary;
}

// --- Exact seconds -------------------------------------------------------------

TEST(SecondTimerTest, AimsJustAfterTheShownSecondChanges) {
  // The shown second is the counter's seconds rounded half to even: 0.5 s
  // still shows 0 (the change comes at 501 ms), 1.5 s already shows 2.
  struct Case {
    int64_t tick_ms;
    int delay_ms;
  };
  const Case cases[] = {
      {0, 501 + kTickMarginMs},
      {500, 1 + kTickMarginMs},
      {501, 999 + kTickMarginMs},
      {1499, 1 + kTickMarginMs},
      {1500, 1001 + kTickMarginMs},
      {2516, 984 + kTickMarginMs},
      // The signed counter turns negative at 2^31 ms; the shown second
      // changes (steps back) right there, then again 149 ms later.
      {(int64_t{1} << 31) - 1, 1 + kTickMarginMs},
      {int64_t{1} << 31, 149 + kTickMarginMs},
      // Negative counter values round the same way.
      {(int64_t{1} << 32) - 1500, 1 + kTickMarginMs},  // -1.5 s shows -2
      {(int64_t{1} << 32) - 1499, 999 + kTickMarginMs},
      // The counter's return to 0 changes nothing: -0.4 s and 0 both show 0.
      {(int64_t{1} << 32) - 400, 901 + kTickMarginMs},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MillisecondsToNextTick(c.tick_ms), c.delay_ms) << c.tick_ms;
  }
}

// Drives Timer1 with a simulated clock: each tick comes when the interval
// the previous one set has passed, give or take a little, as a busy event
// loop delivers them. Every change of the true uptime must reach the
// display within 50 ms.
class SecondsSimulation : public MainWindowTest {
 protected:
  // The true shown value at `tick_ms`, read by a tracker of its own.
  int32_t TrueUptime(int64_t tick_ms) {
    const int64_t saved = platform_.tick_ms;
    platform_.tick_ms = tick_ms;
    UpTimeTracker tracker;
    const int32_t seconds = ReadUpTime(tracker);
    platform_.tick_ms = saved;
    return seconds;
  }

  void Run(int64_t start_ms, int seconds) {
    SCOPED_TRACE("start " + std::to_string(start_ms));
    NewProcess();
    platform_.tick_ms = start_ms;
    frmMain& main = Start();
    ASSERT_TRUE(main.Timer1.enabled());

    std::vector<std::pair<int64_t, int32_t>> shown;  // tick time, shown seconds
    uint32_t random = 12345;
    int64_t due = start_ms + main.Timer1.interval_ms();
    const int64_t end = start_ms + int64_t{seconds} * 1000;
    while (due < end) {
      random = random * 1103515245 + 12345;
      // Mostly 0-30 ms late, now and then 20 ms early (before the change).
      const int64_t jitter =
          (random >> 16) % 40 < 4 ? -20 : static_cast<int64_t>((random >> 8) % 31);
      platform_.tick_ms = due + jitter;
      main.Timer1.Tick();
      shown.emplace_back(platform_.tick_ms, DurationSeconds(main.Label1.text()));
      ASSERT_GT(main.Timer1.interval_ms(), 0);
      ASSERT_LE(main.Timer1.interval_ms(), 1001 + kTickMarginMs);
      due = platform_.tick_ms + main.Timer1.interval_ms();
    }

    // Each change of the true value, and the first tick at or after it.
    size_t next = 0;
    int changes = 0;
    int32_t before = TrueUptime(shown.front().first);
    for (int64_t t = shown.front().first + 1; t < shown.back().first - 100; ++t) {
      const int32_t now = TrueUptime(t);
      if (now == before) continue;
      before = now;
      ++changes;
      while (shown[next].first < t) ++next;
      EXPECT_LE(shown[next].first - t, 50) << "change at " << t;
      EXPECT_EQ(shown[next].second, now) << "change at " << t;
    }
    EXPECT_GE(changes, seconds - 3);
  }
};

TEST_F(SecondsSimulation, NeverSkipsNorLingers) {
  Run(3'600'000, 600);
  Run(7'000'123, 300);
  Run((int64_t{1} << 31) - 120'000, 300);  // through the signed wrap and its step back
  Run((int64_t{1} << 32) - 120'000, 300);  // through the counter's return to 0
}

// --- Log record every minute -----------------------------------------------------

TEST_F(FrmMainTest, KeepLogWritesTheRecordEveryMinute) {
  frmMain& main = Start();
  frmOptions::Get().chkKeepLog.SetValue(1);
  const auto tick_for = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) {
      platform_.tick_ms += 1000;
      main.Timer1.Tick();
    }
  };

  tick_for(59);
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  tick_for(1);
  const std::string first = ReadBytes(LogFile());
  EXPECT_NE(first.find("\"00:01:01:00\""), std::string::npos) << first;
  // The new second was painted before the write, which waits for the disk.
  EXPECT_EQ(backend_.Count("refresh Label1 00:01:01:00"), 1);

  platform_.now.minute += 1;
  tick_for(60);
  const std::string second = ReadBytes(LogFile());
  EXPECT_EQ(second.size(), first.size());  // the same boot's record, rewritten
  EXPECT_EQ(second.find("\r\n"), second.size() - 2) << second;
  EXPECT_NE(second.find("\"00:01:02:00\""), std::string::npos) << second;

  // Unchecked: no more records.
  frmOptions::Get().chkKeepLog.SetValue(0);
  tick_for(180);
  EXPECT_EQ(ReadBytes(LogFile()), second);
}

// --- Nothing on the screen, and the machine's sleep ------------------------------

// The longest wait while something is on the screen: the next second.
constexpr int kSecondWaitMs = 1001 + kTickMarginMs;

TEST_F(FrmMainTest, WithNothingOnTheScreenTheTimerWaitsForTheMinute) {
  struct Case {
    const char* what;
    const char* arguments;
    bool options_shown;
    bool display_unmapped;
    bool every_second;
  };
  const Case cases[] = {
      {"display shown", "", false, false, true},
      {"invisible, Options closed", "/i", false, false, false},
      {"invisible, Options open", "/i", true, false, true},
      {"display unmapped by the window manager", "", false, true, false},
      {"display unmapped, Options open", "", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProcess();
    platform_.tick_ms = 3'600'000;
    frmMain& main = Start(c.arguments);
    if (c.options_shown) frmOptions::Get().Show();
    if (c.display_unmapped) main.MappedBySystem(false);
    for (int i = 0; i < 3; ++i) {
      platform_.tick_ms += main.Timer1.interval_ms();
      main.Timer1.Tick();
      EXPECT_EQ(DurationSeconds(main.Label1.text()), RoundHalfEven(platform_.tick_ms / 1000.0));
      if (c.every_second) {
        EXPECT_LE(main.Timer1.interval_ms(), kSecondWaitMs);
      } else {
        // The wake-ups come a minute apart, each just after the minute's record is due.
        EXPECT_GT(main.Timer1.interval_ms(), 59'000);
        EXPECT_LE(main.Timer1.interval_ms(), 60'000 + kTickMarginMs);
      }
    }
  }
}

TEST_F(FrmMainTest, ShownAgainTheDisplayIsRightAtOnce) {
  // Every way back onto the screen, each after 25 s with no tick.
  const std::function<void(frmMain&)> ways_back[] = {
      [](frmMain& main) { main.Show(); },  // Invisible unchecked
      [](frmMain& main) { main.MappedBySystem(true); },
      [](frmMain&) { frmOptions::Get().Show(); },
  };
  for (const auto& back : ways_back) {
    NewProcess();
    platform_.tick_ms = 3'600'000;
    frmMain& main = Start();
    main.MappedBySystem(false);  // say, the user went to another workspace
    platform_.tick_ms += main.Timer1.interval_ms();
    main.Timer1.Tick();
    ASSERT_GT(main.Timer1.interval_ms(), kSecondWaitMs);
    if (&back == &ways_back[0]) main.Hide();

    platform_.tick_ms += 25'000;
    back(main);
    EXPECT_EQ(main.Label1.text(), "00:01:00:26");
    EXPECT_LE(main.Timer1.interval_ms(), kSecondWaitMs);
  }
}

TEST_F(FrmMainTest, KeepLogWritesTheRecordEveryMinuteWithNothingShown) {
  WriteSettings(SettingsValues{.top = 1500, .left = 3000, .keep_log = 1});
  frmMain& main = Start("/i");
  // The first tick comes with the next second, as always: it replaces the
  // design text. From then on, one a minute.
  int ticks = 0;
  const int64_t end = platform_.tick_ms + 181'000;
  std::vector<std::string> records;
  while (platform_.tick_ms + main.Timer1.interval_ms() <= end) {
    platform_.tick_ms += main.Timer1.interval_ms();
    platform_.now.minute += 1;  // each record has its own time
    main.Timer1.Tick();
    ++ticks;
    const std::string log = ReadBytes(LogFile());
    if (!log.empty() && (records.empty() || log != records.back())) records.push_back(log);
  }
  EXPECT_EQ(ticks, 4);
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < records.size(); ++i) {
    const std::string uptime = "\"00:01:0" + std::to_string(i + 1) + ":00\"";
    EXPECT_NE(records[i].find(uptime), std::string::npos) << records[i];
    EXPECT_EQ(records[i].find("\r\n"), records[i].size() - 2) << records[i];  // one record
  }
}

// The boot clock jumps over a suspend; the timer's tick comes right after the
// wake. The display is right at once, the record is written if a minute has
// passed, and the next wait is aimed as usual.
TEST_F(FrmMainTest, AJumpOfTheClockIsCaughtUpAtTheNextTick) {
  for (const char* arguments : {"", "/i"}) {
    SCOPED_TRACE(std::string("arguments \"") + arguments + "\"");
    NewProcess();
    WriteSettings(SettingsValues{.top = 1500, .left = 3000, .keep_log = 1});
    std::filesystem::remove(LogFile());
    platform_.tick_ms = 3'600'000;
    frmMain& main = Start(arguments);
    platform_.tick_ms += 10;  // asleep 10 ms after the timer was set
    platform_.tick_ms += 2 * 3'600'000 + 123;
    main.Timer1.Tick();  // due long ago: comes as the machine wakes
    EXPECT_EQ(main.Label1.text(), "00:03:00:00");
    EXPECT_NE(ReadBytes(LogFile()).find("\"00:03:00:00\""), std::string::npos);
    if (*arguments == '\0') {
      EXPECT_EQ(main.Timer1.interval_ms(), MillisecondsToNextTick(platform_.tick_ms));
    } else {
      EXPECT_EQ(main.Timer1.interval_ms(), 60'000 + kTickMarginMs);
    }
  }
}

}  // namespace
}  // namespace kestrova::main_window_test
