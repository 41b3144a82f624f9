// The look on a real X server: what a settings manager publishes reaches
// the palette, the faces and the text colours.

// clang-format off
// GoogleTest before any X11 header: X11 defines None, which GoogleTest uses.
#include <gtest/gtest.h>
// clang-format on

#include "gui/fltk/look.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/fltk/x11/x11_window_system.h"
#include "support/fltk_test_support.h"

extern char** environ;

namespace kestrova::gui::fltk::testing {
namespace {

// Runs the stand-in settings manager with `settings` until it goes out of scope.
class SettingsManager {
 public:
  explicit SettingsManager(std::vector<std::string> settings) {
    std::vector<char*> argv;
    std::string program = KESTROVA_XSETTINGS_OWNER;
    argv.push_back(program.data());
    for (std::string& setting : settings) argv.push_back(setting.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const bool started =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char ready[6] = {};
    ready_ = started && read(out[0], ready, 5) == 5 && std::string(ready) == "ready";
    close(out[0]);
  }
  ~SettingsManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = 0;
  bool ready_ = false;
};

class LookTest : public ::testing::Test {
 protected:
  LookTest() {
    // Only what the X server says counts here.
    for (const char* name :
         {"KESTROVA_COLOR_SCHEME", "GTK_THEME", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      unsetenv(name);
    }
    fl_open_display();
  }
  ~LookTest() override {
    // The next test's backend finds no manager and sets the light look again.
    Pump(0.05);
    SetBackend(nullptr);
  }

  // The colour FLTK draws `index` in.
  static Color Shown(Fl_Color index) {
    uchar red, green, blue;
    Fl::get_color(index, red, green, blue);
    return {red, green, blue};
  }
};

TEST_F(LookTest, WithoutAManagerTheLookIsLightInTheSansSerifFace) {
  EXPECT_FALSE(ReadXSettings(fl_display, fl_screen).has_value());
  FltkBackend backend(TestWindowSystem(), 96);
  EXPECT_EQ(CurrentColorScheme(), ColorScheme::kLight);
  EXPECT_STREQ(Fl::scheme(), "gtk+");
  EXPECT_EQ(Shown(FL_BACKGROUND_COLOR), PaletteFor(ColorScheme::kLight).background);
  EXPECT_EQ(std::string(Fl::get_font(kDesktopFace)), " " + MatchedFamily("sans-serif"));
}

TEST_F(LookTest, AManagersDarkThemeAndFaceReachTheWindows) {
  SettingsManager manager(
      {"Net/ThemeName=Adwaita-dark", "Gtk/FontName=Liberation Serif 11", "Net/CursorBlink=#1"});
  ASSERT_TRUE(manager.ready());
  const DesktopLook desktop = ReadDesktopLook(TestWindowSystem());
  EXPECT_EQ(desktop.theme_name, "Adwaita-dark");
  EXPECT_EQ(desktop.font_name, "Liberation Serif 11");

  FltkBackend backend(TestWindowSystem(), 96);
  SetBackend(&backend);
  EXPECT_EQ(CurrentColorScheme(), ColorScheme::kDark);
  EXPECT_EQ(Shown(FL_BACKGROUND_COLOR), PaletteFor(ColorScheme::kDark).background);
  EXPECT_EQ(Shown(FL_FOREGROUND_COLOR), PaletteFor(ColorScheme::kDark).foreground);
  EXPECT_STREQ(Fl::get_font(kDesktopFace), " Liberation Serif");
  EXPECT_STREQ(Fl::get_font(kDesktopBoldFace), "BLiberation Serif");

  // The display's dark blue would vanish on the dark background.
  Form form("frmDark");
  form.SetClientSize(1185, 255);
  Control& label = form.AddControl(ControlKind::kLabel, "Label1", {10, 0, 1160, 255}, "UpTime");
  label.SetForeColor({0, 0, 64});
  form.Show();
  uchar red, green, blue;
  Fl::get_color(WidgetOf(label).labelcolor(), red, green, blue);
  EXPECT_GE(Contrast({red, green, blue}, PaletteFor(ColorScheme::kDark).background), 4.5);
}

TEST_F(LookTest, AFaceTheSystemLacksTakesTheSansSerifOne) {
  SettingsManager manager({"Gtk/FontName=No Such Face Anywhere 10"});
  ASSERT_TRUE(manager.ready());
  FltkBackend backend(TestWindowSystem(), 96);
  EXPECT_EQ(CurrentColorScheme(), ColorScheme::kLight);
  EXPECT_EQ(std::string(Fl::get_font(kDesktopFace)), " " + MatchedFamily("sans-serif"));
}

// A stand-in for the gdbus tool, first on PATH, that answers as `script` says.
class FakeBusTool {
 public:
  explicit FakeBusTool(const std::string& script) {
    char folder[] = "/tmp/kestrova-bus-XXXXXX";
    folder_ = mkdtemp(folder);
    const std::string tool = folder_ + "/gdbus";
    FILE* file = fopen(tool.c_str(), "w");
    fprintf(file, "#!/bin/sh\n%s\n", script.c_str());
    fclose(file);
    chmod(tool.c_str(), 0755);
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder_ + ":" + old_path_).c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  }
  ~FakeBusTool() {
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unlink((folder_ + "/gdbus").c_str());
    rmdir(folder_.c_str());
  }

 private:
  std::string folder_;
  std::string old_path_;
};

TEST_F(LookTest, TheAppearanceSettingComesFromTheSessionBus) {
  {
    FakeBusTool bus("echo '(<<uint32 1>>,)'");
    EXPECT_EQ(ReadDesktopLook(TestWindowSystem()).color_scheme, 1u);
    // The user's own choice needs no answer from the bus.
    setenv("KESTROVA_COLOR_SCHEME", "light", 1);
    EXPECT_FALSE(ReadDesktopLook(TestWindowSystem()).color_scheme.has_value());
    unsetenv("KESTROVA_COLOR_SCHEME");
  }
  {
    // A bus that never answers holds the start-up back a second at most.
    FakeBusTool bus("sleep 30");
    EXPECT_FALSE(ReadDesktopLook(TestWindowSystem()).color_scheme.has_value());
  }
  {
    FakeBusTool bus(
        "echo 'Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown' >&2; exit 1");
    EXPECT_FALSE(ReadDesktopLook(TestWindowSystem()).color_scheme.has_value());
  }
}

}  // namespace
}  // namespace kestrova::gui::fltk::testing
