#include "boots/import_boots.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "boots/boot_history.h"
#include "files/File_Functions.h"
#include "files/file_text.h"
#include "platform/platform.h"
#include "version.h"

namespace kestrova {
namespace {

constexpr std::string_view kImport = "--import-boots";
constexpr std::string_view kDryRun = "--dry-run";
constexpr std::string_view kJournalDirectory = "--journal-directory";

struct ImportOptions {
  bool dry_run = false;
  std::string journal_directory;  // empty: the system's own records
};

// The options, or nullopt after saying on `err` what is wrong.
std::optional<ImportOptions> ParseOptions(const std::vector<std::string>& arguments,
                                          std::string& err) {
  ImportOptions options;
  bool has_directory = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kImport) continue;
    if (argument == kDryRun) {
      options.dry_run = true;
    } else if (argument == kJournalDirectory || argument.rfind("--journal-directory=", 0) == 0) {
      if (argument == kJournalDirectory) {
        if (i + 1 == arguments.size()) {
          err.append(kJournalDirectory).append(" needs a folder.\n");
          return std::nullopt;
        }
        options.journal_directory = arguments[++i];
      } else {
        options.journal_directory = argument.substr(kJournalDirectory.size() + 1);
      }
      if (options.journal_directory.empty() || has_directory) {
        err.append(kJournalDirectory).append(" takes one folder.\n");
        return std::nullopt;
      }
      has_directory = true;
    } else {
      err.append(kImport).append(" does not take \"").append(argument).append("\".\n");
      err += ImportBootsUsage();
      return std::nullopt;
    }
  }
  if (has_directory && !ReadsJournalFiles()) {
    err.append(kJournalDirectory)
        .append(" reads systemd journal files, which only the Linux program does.\n");
    return std::nullopt;
  }
  return options;
}

std::string LocalDate(int64_t unix_seconds) {
  const CivilTime t = CurrentPlatform().LocalTimeAt(unix_seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
  return text;
}

// "3 past boots (2024-01-03 to 2024-03-09) from the system journal"
std::string Summary(const MergedLog& merged, const PastBoots& found) {
  const size_t count = merged.added.size();
  const std::string first = LocalDate(merged.added.front().start);
  const std::string last = LocalDate(merged.added.back().start);
  return std::to_string(count) + (count == 1 ? " past boot (" : " past boots (") + first +
         (first == last ? "" : " to " + last) + ") from " + found.source;
}

std::string Note(const PastBoots& found) {
  return found.note.empty() ? std::string() : " (" + found.note + ")";
}

}  // namespace

std::string ImportBootsUsage() {
  return "  --import-boots [--journal-directory DIR] [--dry-run]\n"
         "              add a record to the session log for each past boot the\n"
         "              system recorded (DIR: read the journal files there);\n"
         "              --dry-run prints the records and writes nothing\n";
}

bool AsksForImport(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == kImport) return true;
  }
  return false;
}

int RunImportBoots(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
  const std::optional<ImportOptions> options = ParseOptions(arguments, err);
  if (!options) return 2;
  // The running copy is the log's one writer: an import waits for it to
  // end. A dry run writes nothing, so it may look while the copy runs.
  if (!options->dry_run && !ClaimAppFolder()) {
    err.append(kAppTitle).append(" is running: end it, then import again. Nothing was changed.\n");
    return 1;
  }
  return ImportPastBoots(FindPastBoots(options->journal_directory), options->dry_run, out, err);
}

int ImportPastBoots(const PastBoots& found, bool dry_run, std::string& out, std::string& err) {
  if (found.boots.empty()) {
    out += "No past boots to add: " + found.problem + Note(found) + ".\n";
    return 0;
  }
  std::string path;
  try {
    path = LogPath();
    std::string log;
    // A log that is there but cannot be read must not be replaced.
    if (ReadWholeFile(path, log) == FileRead::kFailed) {
      err += "Cannot read " + path + ". Nothing was changed.\n";
      return 1;
    }
    const MergedLog merged = MergeBoots(log, found.boots);
    if (merged.added.empty()) {
      out += "No past boots to add: the log already holds every boot in " + found.source +
             Note(found) + ".\n";
      return 0;
    }
    if (dry_run) {
      for (const std::string& record : merged.records) {
        out.append(std::string_view(record).substr(0, record.find_first_of("\r\n"))) += '\n';
      }
      err += "Would add " + Summary(merged, found) + Note(found) + ". Nothing was written.\n";
      return 0;
    }
    if (!CurrentPlatform().ReplaceFile(path, merged.text)) {
      err += "Cannot write " + path + ". It was left as it was.\n";
      return 1;
    }
    out += "Added " + Summary(merged, found) + " to " + path + Note(found) + ".\n";
    return 0;
  } catch (const std::exception& error) {
    err += "Cannot import into " + (path.empty() ? std::string("the log") : path) + " (" +
           error.what() + "). Nothing was changed.\n";
    return 1;
  }
}

}  // namespace kestrova
