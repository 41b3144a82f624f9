#include "ui/command_line.h"

#include <functional>
#include <map>
#include <string_view>

#include "boots/import_boots.h"
#include "platform/platform.h"
#include "stats/stats_command.h"
#include "ui/program_identity.h"
#include "version.h"

namespace kestrova {
namespace {

// The name a user types to start the program.
#ifdef _WIN32
constexpr const char* kProgramName = kAppTitle;
#else
constexpr char kProgramName[] = "kestrova";
#endif

// What a switch found on the line asks for; its value when it takes one.
using Found = std::map<std::string, std::string, std::less<>>;

// One switch: its name, whether the next argument is its value (given as
// "--name value" or "--name=value"), and its usage line.
struct Switch {
  std::string_view name;
  bool takes_value;
  std::string_view usage;
};

// In the order --help lists them. A new switch is a row here and, when it
// does a job of its own, a branch in RunCommandLineAction.
constexpr Switch kSwitches[] = {
    {"--autostart", true,
     "  --autostart on|off  start with the desktop from now on, or no longer\n"},
    {"--csv", false, ""},  // with --stats, as --json and --log: see below
    {"--dry-run", false, ""},
    {"--help", false, "  -h, --help          show this text and exit\n"},
    {"--import-boots", false, ""},  // with --journal-directory and --dry-run: see below
    {"--journal-directory", true, ""},
    {"--json", false, ""},
    {"--log", true, ""},
    {"--stats", false, ""},
    {"--version", false, "  --version           show the version and exit\n"},
};

const Switch* FindSwitch(std::string_view name) {
  for (const Switch& candidate : kSwitches) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

// Collects the "--" switches; false when one is unknown or lacks its value,
// with `problem` saying which. Other arguments are the start-up's business
// and are skipped.
bool ParseSwitches(const std::vector<std::string>& arguments, Found& found, std::string& problem) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.rfind("--", 0) != 0) continue;
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const Switch* known = FindSwitch(name);
    if (known == nullptr) {
      problem = "unknown option " + name;
      return false;
    }
    if (!known->takes_value) {
      if (equals != std::string::npos) {
        problem = "option " + name + " takes no value";
        return false;
      }
      found[name];
      continue;
    }
    if (equals != std::string::npos) {
      found[name] = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      found[name] = arguments[++i];
    } else {
      problem = "option " + name + " needs a value";
      return false;
    }
  }
  return true;
}

// A mistake on the line: what is wrong, then the usage.
int Mistake(const std::string& problem, std::string& err) {
  err.append(kProgramName).append(": ").append(problem).append("\n\n").append(UsageText());
  return 2;
}

// --stats with its own options, which mean nothing without it.
int Statistics(const Found& found, std::string& out, std::string& err) {
  const bool json = found.count("--json") != 0;
  const bool csv = found.count("--csv") != 0;
  if (json && csv) return Mistake("--json and --csv do not go together", err);
  const auto log = found.find("--log");
  if (log != found.end() && log->second.empty()) return Mistake("option --log needs a file", err);
  return RunStats(json  ? StatsFormat::kJson
                  : csv ? StatsFormat::kCsv
                        : StatsFormat::kPlain,
                  log != found.end() ? log->second : std::string(), out, err);
}

int StartWithDesktop(const std::string& value, std::string& out, std::string& err) {
  if (value != "on" && value != "off") return Mistake("--autostart takes on or off", err);
  const bool on = value == "on";
  if (!CurrentPlatform().SetStartWithDesktop(on)) {
    err.append(kAppTitle)
        .append(": the entry that starts it with the desktop could not be ")
        .append(on ? "written" : "removed")
        .append(".\n");
    return 1;
  }
  out.append(kAppTitle)
      .append(on ? " now starts" : " no longer starts")
      .append(" with the desktop.\n");
  return 0;
}

}  // namespace

std::string UsageText() {
  std::string text = std::string("Usage: ") + kProgramName + " [/i]\n       " + kProgramName +
                     " OPTION\n"
                     "Shows how long the computer has been up.\n"
                     "\n"
                     "  /i                  start invisible: no window, the session is still "
                     "logged\n";
  for (const Switch& entry : kSwitches) text += entry.usage;
  text += ImportBootsUsage();
  text += StatsUsage();
  return text;
}

std::optional<int> RunCommandLineAction(const std::vector<std::string>& arguments, std::string& out,
                                        std::string& err) {
  // --help and --version answer at once, whatever else the line holds.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      out += UsageText();
      return 0;
    }
    if (argument == "--version") {
      const ProgramIdentity& identity = Identity();
      out += identity.title + ' ' + std::to_string(identity.major) + '.' +
             std::to_string(identity.minor) + '.' + std::to_string(identity.revision) + '\n';
      return 0;
    }
  }
  Found found;
  if (std::string problem; !ParseSwitches(arguments, found, problem)) return Mistake(problem, err);
  // The import reads its own options, which mean nothing without it.
  if (found.count("--import-boots")) return RunImportBoots(arguments, out, err);
  if (found.count("--journal-directory") || found.count("--dry-run")) {
    return Mistake((found.count("--dry-run") ? "--dry-run" : "--journal-directory") +
                       std::string(" goes with --import-boots"),
                   err);
  }
  if (found.count("--stats")) return Statistics(found, out, err);
  for (const char* name : {"--json", "--csv", "--log"}) {
    if (found.count(name)) return Mistake(name + std::string(" goes with --stats"), err);
  }
  if (const auto autostart = found.find("--autostart"); autostart != found.end()) {
    return StartWithDesktop(autostart->second, out, err);
  }
  return std::nullopt;
}

}  // namespace kestrova
