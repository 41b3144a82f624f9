// The platform on Linux and other POSIX systems.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/posix_claim.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_other_start.h"
#include "platform/posix/posix_user.h"
#include "version.h"

extern char** environ;

namespace kestrova {
namespace {

std::tm ToTm(const CivilTime& time) {
  std::tm tm{};
  tm.tm_year = time.year - 1900;
  tm.tm_mon = time.month - 1;
  tm.tm_mday = time.day;
  tm.tm_hour = time.hour;
  tm.tm_min = time.minute;
  tm.tm_sec = time.second;
  tm.tm_isdst = -1;
  // Fills in the weekday, which some formats show.
  std::tm normalised = tm;
  if (timegm(&normalised) != -1) tm.tm_wday = normalised.tm_wday;
  return tm;
}

// Formats with the user's LC_TIME without touching the process's C locale,
// which the file code relies on.
std::string FormatWithUserLocale(const CivilTime& time, nl_item pattern) {
  static locale_t user_locale = [] {
    locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    return loc ? loc : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  }();
  const char* format = nl_langinfo_l(pattern, user_locale);
  std::tm tm = ToTm(time);
  char buffer[128];
  size_t length = strftime_l(buffer, sizeof buffer, format, &tm, user_locale);
  return std::string(buffer, length);
}

// Starts `program` with one argument, no shell. Returns its pid or 0.
pid_t Spawn(const char* program, const std::string& argument) {
  // Reap the openers we started before, so none lingers as a zombie.
  static std::vector<pid_t> started;
  std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });

  pid_t pid = 0;
  std::string program_name = program;
  std::string arg = argument;
  char* argv[] = {program_name.data(), arg.data(), nullptr};
  // The program points XCOMPOSEFILE at /dev/null for itself, to skip loading
  // a compose table its number boxes never use; what it starts (a browser, a
  // text viewer) gets the user's own setting back.
  std::vector<char*> environment;
  for (char** variable = environ; *variable; ++variable) {
    if (std::string_view(*variable) != "XCOMPOSEFILE=/dev/null") environment.push_back(*variable);
  }
  environment.push_back(nullptr);
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environment.data()) != 0) return 0;
  started.push_back(pid);
  return pid;
}

// Creates `path` and the folders above it that are missing; new ones are
// private, as the desktop's base folders should be.
bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// `path` as one argument of a desktop entry's Exec key: quoted when it holds
// a blank or another character the entry's command-line rules reserve, with
// '%' doubled (a field code otherwise), then escaped as the entry's string
// values are (a backslash is written twice, control characters as \n...).
std::string DesktopExecArgument(const std::string& path) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string argument;
  if (path.find_first_of(kReserved) == std::string::npos) {
    argument = path;
  } else {
    argument = "\"";
    for (char c : path) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') argument += '\\';
      argument += c;
    }
    argument += '"';
  }
  std::string value;
  for (char c : argument) {
    switch (c) {
      case '%':
        value += "%%";
        break;
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

// What the service manager's command-line client answers to `question`
// (its standard output, without the final line end), given up to 64 KiB of
// it within a second; empty when it cannot be asked or does not answer.
std::string ServiceManagerAnswer(std::vector<std::string> question) {
  constexpr size_t kMostBytes = 64 * 1024;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "systemctl";
  std::vector<char*> argv{program.data()};
  for (std::string& word : question) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool started =
      posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string answer;
  if (started) {
    timespec begun{};
    clock_gettime(CLOCK_MONOTONIC, &begun);
    for (;;) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const int64_t waited_ms =
          (now.tv_sec - begun.tv_sec) * 1000 + (now.tv_nsec - begun.tv_nsec) / 1000000;
      pollfd readable{out[0], POLLIN, 0};
      if (waited_ms >= 1000 || answer.size() > kMostBytes ||
          ::poll(&readable, 1, static_cast<int>(1000 - waited_ms)) <= 0) {
        // Too slow or too long: it is not waited for.
        ::kill(pid, SIGKILL);
        break;
      }
      char bytes[4096];
      const ssize_t count = ::read(out[0], bytes, sizeof bytes);
      if (count <= 0) break;
      answer.append(bytes, static_cast<size_t>(count));
    }
    ::waitpid(pid, nullptr, 0);
  }
  ::close(out[0]);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == ' ')) answer.pop_back();
  return answer;
}

class PosixPlatform final : public Platform {
 public:
  int64_t TickMilliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  // The kernel's random identity of the boot, made at boot time.
  // CLOCK_MONOTONIC stands still while the system is suspended.
  int64_t AwakeMilliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  std::string KernelRelease() override {
    utsname names{};
    if (uname(&names) != 0) return {};
    return names.release;
  }

  // The service manager enters "stopping" once a shut-down or restart is
  // under way, before it ends the sessions; a plain kill, or the user's
  // session ending alone, leaves it "running".
  bool SystemIsShuttingDown() override {
    return ServiceManagerAnswer({"is-system-running"}) == "stopping";
  }

  // The target the service manager's queued jobs go to: a restart, a
  // power-off, a halt.
  std::string ShutdownReason() override {
    const std::string jobs = ServiceManagerAnswer({"list-jobs", "--no-legend", "--plain"});
    // Soft-reboot before reboot: the one name holds the other.
    for (const char* reason : {"soft-reboot", "reboot", "poweroff", "halt", "kexec"}) {
      const std::string unit = std::string(reason) + ".target ";
      for (size_t at = jobs.find(unit); at != std::string::npos; at = jobs.find(unit, at + 1)) {
        if (at == 0 || jobs[at - 1] == ' ' || jobs[at - 1] == '\n') return reason;
      }
    }
    return {};
  }

  std::string BootIdentity() override {
    std::FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "re");
    if (file == nullptr) return {};
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    if (!read) return {};
    std::string identity(text);
    while (!identity.empty() && (identity.back() == '\n' || identity.back() == ' ')) {
      identity.pop_back();
    }
    return identity;
  }

  CivilTime LocalNow() override {
    // The log scan asks for the present time several times per record; the
    // local-time conversion is the costly part, and it changes once a second.
    time_t now = time(nullptr);
    if (now != cached_second_) {
      std::tm tm{};
      localtime_r(&now, &tm);
      cached_now_ =
          CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
      cached_second_ = now;
    }
    return cached_now_;
  }

  int64_t UnixMilliseconds() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

  CivilTime LocalTimeAt(int64_t unix_seconds) override {
    const time_t instant = static_cast<time_t>(unix_seconds);
    std::tm tm{};
    localtime_r(&instant, &tm);
    return CivilTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
  }

  std::string FormatShortDate(const CivilTime& time) override {
    return FormatWithUserLocale(time, D_FMT);
  }

  std::string FormatLongTime(const CivilTime& time) override {
    return FormatWithUserLocale(time, T_FMT);
  }

  std::string ExecutableFolder() override {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "./";
    return posix::FolderOf(std::string(buffer, static_cast<size_t>(length)));
  }

  std::vector<std::string> UserDataFolders() override { return posix::UserDataFolders(); }

  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    return posix::ReplaceWholeFile(path, contents);
  }

  bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return posix::OverwriteFileAt(path, offset, bytes);
  }

  bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return posix::WriteFileTail(path, offset, bytes);
  }

  bool IsNormalFile(const std::string& path) override {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
  }

  int64_t StartTextViewer(const std::string& path) override { return Spawn("xdg-open", path); }

  int32_t OpenLocation(const std::string& target) override {
    constexpr int32_t kStarted = 33;
    constexpr int32_t kFileNotFound = 2;
    return Spawn("xdg-open", target) != 0 ? kStarted : kFileNotFound;
  }

  ClaimResult ClaimSingleInstance(const std::string& data_folder) override {
    return posix::ClaimSingleInstance(data_folder);
  }

  bool AskRunningCopyToShow() override { return posix::AskRunningCopyToShow(); }

  // An XDG autostart entry, ~/.config/autostart/kestrova.desktop, that
  // names this executable by its full path.
  bool SetStartWithDesktop(bool on) override {
    const std::string config = posix::ConfigHome();
    if (config.empty()) return false;
    const std::string folder = config + "/autostart";
    const std::string entry = folder + "/kestrova.desktop";
    if (!on) return ::unlink(entry.c_str()) == 0 || errno == ENOENT;
    char executable[4096];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return false;
    const std::string executable_path(executable, static_cast<size_t>(length));
    std::string contents = "[Desktop Entry]\nType=Application\n";
    contents += std::string("Name=") + kAppTitle + "\n";
    contents += "Comment=Shows how long the computer has been up\n";
    contents += "Exec=" + DesktopExecArgument(executable_path) + "\n";
    contents += "Icon=kestrova\nTerminal=false\n";
    return MakeFolders(folder) && ReplaceFile(entry, contents);
  }

 private:
  time_t cached_second_ = -1;
  CivilTime cached_now_;
};

}  // namespace

Platform& SystemPlatform() {
  static PosixPlatform platform;
  return platform;
}

}  // namespace kestrova
