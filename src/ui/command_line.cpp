#include "ui/command_line.h"

#include <optional>
#include <string_view>
#include <vector>

#include "boots/boots_command.h"
#include "boots/import_boots.h"
#include "core/program_identity.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/stats_command.h"
#include "version.h"

namespace kestrova {
namespace {

// The name a user types to start the program.
#ifdef _WIN32
constexpr const char* kProgramName = kAppTitle;
#else
constexpr char kProgramName[] = "kestrova";
#endif

// What the program starts with, as the user knows it.
// TRANSLATORS: completes "Kestrova now starts ..." and similar sentences.
#ifdef _WIN32
constexpr char kStartsWith[] = TR_NOOP("with Windows");
#else
constexpr char kStartsWith[] = TR_NOOP("with the desktop");
#endif

// One switch: its name, whether the next argument is its value (given as
// "--name value" or "--name=value"), its usage line, and what to say before
// the usage when its value is missing (nothing when the usage says it).
struct Switch {
  std::string_view name;
  bool takes_value;
  std::string_view usage;
  std::string_view missing_value = {};
};

// In the order --help lists them. A new switch is a row here and, when it
// does a job of its own, a branch in RunCommandLineAction. The usage and the
// words for a missing value are English here, translated where they are used.
// TRANSLATORS: lines of --help; keep the switches, the indent and the column
// where the explanation begins.
constexpr Switch kSwitches[] = {
#ifdef _WIN32
    {"--autostart", true,
     TR_NOOP("  --autostart on|off  start with Windows from now on, or no longer\n")},
#else
    {"--autostart", true,
     TR_NOOP("  --autostart on|off  start with the desktop from now on, or no longer\n")},
#endif
    {"--boots", false, ""},  // with --json, --csv and --log: see below
    {"--csv", false, ""},    // with --stats or --boots, as --json and --log
    {"--dry-run", false, ""},
    {"--help", false, TR_NOOP("  -h, --help          show this text and exit\n")},
    {"--import-boots", false, ""},  // with --journal-directory and --dry-run: see below
    {"--journal-directory", true, "", TR_NOOP("--journal-directory needs a folder")},
    {"--json", false, ""},
    {"--log", true, ""},
    {"--stats", false, ""},
    {"--version", false, TR_NOOP("  --version           show the version and exit\n")},
};

const Switch* FindSwitch(std::string_view name) {
  for (const Switch& candidate : kSwitches) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

// One argument as read: a known switch with its value, or (with an empty
// name) an argument that is no switch, which the start-up reads.
struct Argument {
  std::string name;
  std::string value;
  std::string typed;  // as it stood on the line
};

// The line read once, in its order; nullopt, with `problem` saying what is
// wrong, when a switch is unknown or lacks its value.
std::optional<std::vector<Argument>> ParseSwitches(const std::vector<std::string>& arguments,
                                                   std::string& problem) {
  std::vector<Argument> line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.rfind("--", 0) != 0) {
      line.push_back({"", argument, argument});
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const Switch* known = FindSwitch(name);
    if (known == nullptr) {
      // TRANSLATORS: {option} is what the user typed, "--frobnicate".
      problem = Fill(Tr("unknown option {option}"), {{"option", name}});
      return std::nullopt;
    }
    if (!known->takes_value) {
      if (equals != std::string::npos) {
        problem = Fill(Tr("option {option} takes no value"), {{"option", name}});
        return std::nullopt;
      }
      line.push_back({name, "", argument});
    } else if (equals != std::string::npos) {
      line.push_back({name, argument.substr(equals + 1), argument});
    } else if (i + 1 < arguments.size()) {
      line.push_back({name, arguments[i + 1], argument});
      ++i;
    } else {
      problem = known->missing_value.empty()
                    ? Fill(Tr("option {option} needs a value"), {{"option", name}})
                    : std::string(Tr(known->missing_value.data()));
      return std::nullopt;
    }
  }
  return line;
}

// "/i" starts invisible; "/I" is accepted too and starts as usual.
bool IsInvisibleSwitch(std::string_view argument) { return argument == "/i" || argument == "/I"; }

// A mistake on the line: what is wrong, then the usage.
int Mistake(const std::string& problem, std::string& err) {
  err.append(kProgramName).append(": ").append(problem).append("\n\n").append(UsageText());
  return 2;
}

bool Has(const std::vector<Argument>& line, std::string_view name) {
  for (const Argument& argument : line) {
    if (argument.name == name) return true;
  }
  return false;
}

// The import's options from a line that asks for it; nullopt after saying
// on `err` what is wrong. It takes nothing but its own options.
std::optional<ImportOptions> ImportOptionsFrom(const std::vector<Argument>& line,
                                               std::string& err) {
  ImportOptions options;
  bool has_directory = false;
  for (const Argument& argument : line) {
    if (argument.name == "--import-boots") continue;
    if (argument.name == "--dry-run") {
      options.dry_run = true;
    } else if (argument.name == "--journal-directory") {
      if (argument.value.empty() || has_directory) {
        err += Tr("--journal-directory takes one folder.") + std::string("\n");
        return std::nullopt;
      }
      options.journal_directory = argument.value;
      has_directory = true;
    } else {
      // TRANSLATORS: {argument} is what the user typed.
      err +=
          Fill(Tr("--import-boots does not take \"{argument}\"."), {{"argument", argument.typed}}) +
          "\n";
      err += ImportBootsUsage();
      return std::nullopt;
    }
  }
  return options;
}

// The last value a switch was given on the line, or nullptr.
const Argument* Last(const std::vector<Argument>& line, std::string_view name) {
  const Argument* found = nullptr;
  for (const Argument& argument : line) {
    if (argument.name == name) found = &argument;
  }
  return found;
}

// The options --stats and --boots share, which mean nothing without one:
// the form (0 plain, 1 JSON, 2 CSV) and the log; nullopt after a mistake.
struct ReportOptions {
  int form = 0;
  std::string log;
};

std::optional<ReportOptions> ReportOptionsFrom(const std::vector<Argument>& line, int& status,
                                               std::string& err) {
  const bool json = Has(line, "--json");
  const bool csv = Has(line, "--csv");
  if (json && csv) {
    status = Mistake(Tr("--json and --csv do not go together"), err);
    return std::nullopt;
  }
  const Argument* log = Last(line, "--log");
  if (log != nullptr && log->value.empty()) {
    status = Mistake(Tr("option --log needs a file"), err);
    return std::nullopt;
  }
  return ReportOptions{json ? 1 : csv ? 2 : 0, log != nullptr ? log->value : std::string()};
}

int Statistics(const std::vector<Argument>& line, std::string& out, std::string& err) {
  int status = 2;
  const std::optional<ReportOptions> options = ReportOptionsFrom(line, status, err);
  if (!options) return status;
  constexpr StatsFormat kForms[] = {StatsFormat::kPlain, StatsFormat::kJson, StatsFormat::kCsv};
  return RunStats(kForms[options->form], options->log, out, err);
}

int Boots(const std::vector<Argument>& line, std::string& out, std::string& err) {
  int status = 2;
  const std::optional<ReportOptions> options = ReportOptionsFrom(line, status, err);
  if (!options) return status;
  constexpr BootsFormat kForms[] = {BootsFormat::kPlain, BootsFormat::kJson, BootsFormat::kCsv};
  return RunBoots(kForms[options->form], options->log, out, err);
}

int StartWithDesktop(const std::string& value, std::string& out, std::string& err) {
  // TRANSLATORS: "on" and "off" are typed as they stand.
  if (value != "on" && value != "off") return Mistake(Tr("--autostart takes on or off"), err);
  const bool on = value == "on";
  if (!CurrentPlatform().SetStartWithDesktop(on)) {
    // TRANSLATORS: {title} is the program's name; {when} is "with the desktop"
    // (or "with Windows"); the entry is what makes the system start it.
    err += Fill(on ? Tr("{title}: the entry that starts it {when} could not be written.")
                   : Tr("{title}: the entry that starts it {when} could not be removed."),
                {{"title", kAppTitle}, {"when", Tr(kStartsWith)}}) +
           "\n";
    return 1;
  }
  // TRANSLATORS: {title} is the program's name; {when} is "with the desktop"
  // (or "with Windows").
  out += Fill(on ? Tr("{title} now starts {when}.") : Tr("{title} no longer starts {when}."),
              {{"title", kAppTitle}, {"when", Tr(kStartsWith)}}) +
         "\n";
  return 0;
}

}  // namespace

std::string UsageText() {
  // TRANSLATORS: the start of --help; {program} is the command's name.
  // "/i" and OPTION as they stand, or OPTION translated in both places. Keep
  // the lines below under 80 characters and their second column where it is.
  std::string text = Fill(Tr("Usage: {program} [/i]\n"
                             "       {program} OPTION\n"),
                          {{"program", kProgramName}}) +
                     Tr("Shows how long the computer has been up.\n") + "\n" +
                     Tr("  /i                  start invisible: no window, the session is still "
                        "logged\n");
  for (const Switch& entry : kSwitches) {
    if (!entry.usage.empty()) text += Tr(entry.usage.data());
  }
  text += ImportBootsUsage();
  text += StatsUsage();
  text += BootsUsage();
  // TRANSLATORS: the end of --help; "Options" is that window's name.
  text += "\n" + std::string(Tr("Only one copy runs: starting it again shows the running copy's "
                                "Options window,\nthe way back to a display you hid.\n"));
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
      out += Identity().title + ' ' + VersionText() + '\n';
      return 0;
    }
  }
  std::string problem;
  const std::optional<std::vector<Argument>> line = ParseSwitches(arguments, problem);
  if (!line) return Mistake(problem, err);
  // The import's options mean nothing without it.
  if (Has(*line, "--import-boots")) {
    const std::optional<ImportOptions> options = ImportOptionsFrom(*line, err);
    return options ? RunImportBoots(*options, out, err) : 2;
  }
  // Past the import (which names its own strays), the one word the line may
  // hold besides the switches is the invisible start, in either case: a
  // typo must not start the program as if nothing had been asked.
  for (const Argument& argument : *line) {
    if (!argument.name.empty() || IsInvisibleSwitch(argument.value)) continue;
    return Mistake(
        argument.value.rfind('-', 0) == 0
            ? Fill(Tr("unknown option {option}"), {{"option", argument.value}})
            : Fill(Tr("unexpected argument \"{argument}\""), {{"argument", argument.value}}),
        err);
  }
  for (const char* name : {"--journal-directory", "--dry-run"}) {
    if (Has(*line, name)) {
      return Mistake(Fill(Tr("{option} goes with --import-boots"), {{"option", name}}), err);
    }
  }
  if (Has(*line, "--stats") && Has(*line, "--boots")) {
    return Mistake(Tr("--stats and --boots do not go together"), err);
  }
  if (Has(*line, "--stats")) return Statistics(*line, out, err);
  if (Has(*line, "--boots")) return Boots(*line, out, err);
  for (const char* name : {"--json", "--csv", "--log"}) {
    if (Has(*line, name)) {
      return Mistake(Fill(Tr("{option} goes with --stats or --boots"), {{"option", name}}), err);
    }
  }
  // A switch given twice counts as given last.
  if (const Argument* autostart = Last(*line, "--autostart")) {
    return StartWithDesktop(autostart->value, out, err);
  }
  return std::nullopt;
}

}  // namespace kestrova
