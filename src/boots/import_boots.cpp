#include "boots/import_boots.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "boots/boot_history.h"
#include "core/date_time.h"
#include "core/values.h"
#include "files/File_Functions.h"
#include "files/boot_file.h"
#include "files/boot_info_file.h"
#include "files/file_text.h"
#include "i18n/translate.h"
#include "platform/platform.h"
#include "stats/log_lines.h"
#include "version.h"

namespace kestrova {
namespace {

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

// What the system's records tell of each boot (found.facts), keyed by the
// start of the record `log` holds for it: the one just added, or one that
// was there before within the same-boot tolerance.
std::vector<BootInfo> CompanionInfos(std::string_view log, const PastBoots& found) {
  std::vector<BootInfo> infos;
  if (found.facts.size() != found.boots.size()) return infos;
  std::vector<DateTime> held;
  LogLines lines([&](std::string_view line) {
    try {
      FieldReader reader(line);
      held.push_back(reader.ReadDateTime());
    } catch (const ConversionError&) {
      // a damaged line or a note: no boot
    }
    return true;
  });
  lines.Add(log);
  lines.Finish();
  std::sort(held.begin(), held.end());
  for (size_t i = 0; i < found.boots.size(); ++i) {
    try {
      const DateTime start = ToDateTime(CurrentPlatform().LocalTimeAt(found.boots[i].start));
      const auto next = std::lower_bound(held.begin(), held.end(), start);
      std::optional<DateTime> record;
      if (next != held.end() && SameSession(*next, start)) record = *next;
      if (next != held.begin() && SameSession(*std::prev(next), start) &&
          (!record || start - *std::prev(next) < *record - start)) {
        record = *std::prev(next);
      }
      if (record) infos.push_back(BootInfo{DateTimeLiteral(*record), found.facts[i]});
    } catch (const std::exception&) {
      // a time no literal can hold: the log has no record of it either
    }
  }
  return infos;
}

}  // namespace

std::string ImportBootsUsage() {
#ifdef _WIN32
  // Journal files are Linux's: the Windows program reads the event log only.
  // TRANSLATORS: a part of --help; keep the switches, the words in capitals
  // (or translate them in both places), the indent and lines under 80 characters.
  return Tr(
      "  --import-boots [--dry-run]\n"
      "              add a record to the session log for each past boot the\n"
      "              system recorded; --dry-run prints the records and\n"
      "              writes nothing\n");
#else
  // TRANSLATORS: a part of --help; keep the switches, the words in capitals
  // (or translate them in both places), the indent and lines under 80 characters.
  return Tr(
      "  --import-boots [--journal-directory DIR] [--dry-run]\n"
      "              add a record to the session log for each past boot the\n"
      "              system recorded (DIR: read the journal files there);\n"
      "              --dry-run prints the records and writes nothing\n");
#endif
}

int RunImportBoots(const ImportOptions& options, std::string& out, std::string& err) {
  if (!options.journal_directory.empty() && !ReadsJournalFiles()) {
    err += "--journal-directory reads systemd journal files, which only the Linux program does.\n";
    return 2;
  }
  // The running copy is the log's one writer: an import waits for it to
  // end. A dry run writes nothing, so it may look while the copy runs.
  if (!options.dry_run && !ClaimAppFolder()) {
    err.append(kAppTitle).append(" is running: end it, then import again. Nothing was changed.\n");
    return 1;
  }
  return ImportPastBoots(FindPastBoots(options.journal_directory), options.dry_run, out, err);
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
    // The running boot's record, when the boot file names this boot: the
    // program writes it again at its next start, so it stays after every
    // past boot.
    size_t running_boot_line = std::string_view::npos;
    const std::string identity = CurrentPlatform().BootIdentity();
    if (const auto remembered = RememberedBootNow();
        remembered && !identity.empty() && remembered->identity == identity) {
      running_boot_line = BootRecordLineStart(log, remembered->start);
    }
    const MergedLog merged = MergeBoots(log, found.boots, running_boot_line);
    if (merged.added.empty()) {
      // What the records tell of the boots the log holds is stored all the
      // same; the companion never changes the log, nor the import's result.
      if (!dry_run) StoreBootInfos(CompanionInfos(log, found));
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
    StoreBootInfos(CompanionInfos(merged.text, found));
    out += "Added " + Summary(merged, found) + " to " + path + Note(found) + ".\n";
    return 0;
  } catch (const std::exception& error) {
    err += "Cannot import into " + (path.empty() ? std::string("the log") : path) + " (" +
           error.what() + "). Nothing was changed.\n";
    return 1;
  }
}

}  // namespace kestrova
