#include "gui/fltk/look.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace kestrova::gui::fltk {
namespace {

constexpr int kPortalTimeoutMs = 1000;

ColorScheme current_scheme = ColorScheme::kLight;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool HasSessionBus() {
  if (!Environment("DBUS_SESSION_BUS_ADDRESS").empty()) return true;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && access((runtime + "/bus").c_str(), F_OK) == 0;
}

// What `argv` prints on its standard output within `timeout_ms`; empty when
// it cannot be started or does not finish in time (then it is ended).
std::string OutputOf(char* const argv[], int timeout_ms) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  std::string output;
  if (started == 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool finished = false;
    while (!finished) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd wait_for{pipe_ends[0], POLLIN, 0};
      if (poll(&wait_for, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[256];
      const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
      if (got > 0 && output.size() < 4096) output.append(buffer, static_cast<size_t>(got));
      finished = got <= 0;
    }
    if (!finished) {
      kill(pid, SIGKILL);
      output.clear();
    }
    waitpid(pid, nullptr, 0);
  }
  close(pipe_ends[0]);
  return output;
}

std::optional<uint32_t> ReadPortalColorScheme() {
  if (!HasSessionBus()) return std::nullopt;
  char program[] = "gdbus";
  char call[] = "call";
  char session[] = "--session";
  char timeout[] = "--timeout=1";
  char dest[] = "--dest=org.freedesktop.portal.Desktop";
  char path[] = "--object-path=/org/freedesktop/portal/desktop";
  char method[] = "--method=org.freedesktop.portal.Settings.Read";
  char name_space[] = "org.freedesktop.appearance";
  char key[] = "color-scheme";
  char* argv[] = {program, call, session, timeout, dest, path, method, name_space, key, nullptr};
  return PortalColorScheme(OutputOf(argv, kPortalTimeoutMs));
}

Fl_Color FlColor(const Color& color) { return fl_rgb_color(color.red, color.green, color.blue); }

}  // namespace

DesktopLook ReadDesktopLook(WindowSystem& system) {
  DesktopLook look;
  look.user_scheme = Environment("KESTROVA_COLOR_SCHEME");
  look.gtk_theme = Environment("GTK_THEME");
  system.ReadDesktopSettings(look);
  // The portal is asked only when nothing nearer decides.
  if (AppearanceMatters(look)) look.color_scheme = ReadPortalColorScheme();
  return look;
}

std::string MatchedFamily(const std::string& pattern) {
  std::string family;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (wanted == nullptr) return family;
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name != nullptr) {
      family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(wanted);
  return family;
}

void ApplyLook(ColorScheme scheme, const std::string& family) {
  current_scheme = scheme;
  Fl::scheme("gtk+");
  const Palette& palette = PaletteFor(scheme);
  Fl::background(palette.background.red, palette.background.green, palette.background.blue);
  Fl::background2(palette.field.red, palette.field.green, palette.field.blue);
  Fl::foreground(palette.foreground.red, palette.foreground.green, palette.foreground.blue);
  Fl::set_color(FL_SELECTION_COLOR, FlColor(palette.selection));
  Fl_Tooltip::color(FlColor(palette.tooltip));
  Fl_Tooltip::textcolor(FlColor(palette.tooltip_text));

  // A face fontconfig only stands in for would be some other face.
  std::string desktop = family;
  if (desktop.empty() || strcasecmp(MatchedFamily(desktop).c_str(), desktop.c_str()) != 0) {
    desktop = MatchedFamily("sans-serif");
  }
  // The windows were laid out for a face with the widths of the common
  // metric-compatible sans-serif; fontconfig names the one it has.
  std::string design = MatchedFamily("Arial");
  if (design.empty()) design = desktop;
  // FLTK keeps the names it is given: each must live for the process.
  const auto set_face = [](Fl_Font face, const std::string& name) {
    const char* now = Fl::get_font(face);
    if (now == nullptr || name != now) Fl::set_font(face, strdup(name.c_str()));
  };
  set_face(kDesktopFace, " " + desktop);
  set_face(kDesktopBoldFace, "B" + desktop);
  set_face(kDesignFace, " " + design);
  set_face(kDesignBoldFace, "B" + design);
}

ColorScheme CurrentColorScheme() { return current_scheme; }

}  // namespace kestrova::gui::fltk
