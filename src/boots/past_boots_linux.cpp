#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "boots/journal_boots.h"
#include "boots/past_boots.h"
#include "boots/wtmp_boots.h"
#include "boots/wtmpdb_boots.h"

namespace kestrova {
namespace {

constexpr char kJournalReaders[] = "root and the groups systemd-journal, adm and wheel";

// The journal's boots but the one the system runs in now, which only the
// system can name: the newest boot in the files may be another.
void AddPastJournalBoots(const JournalBoots& journal, PastBoots& found) {
  const std::string current = CurrentBootId();
  for (const JournalBoot& boot : journal.boots) {
    if (boot.id == current) continue;
    found.boots.push_back(boot.boot);
    found.facts.push_back(boot.facts);
  }
}

// Why a journal gave no past boot.
std::string JournalProblem(const JournalBoots& journal, const std::string& what, bool plural) {
  switch (journal.status) {
    case JournalBoots::Status::kNoLibrary:
      return "journal files are read through libsystemd.so.0, which is not installed";
    case JournalBoots::Status::kCannotOpen:
      return what + " cannot be opened (" + journal.detail + ")";
    case JournalBoots::Status::kRead:
      break;
  }
  const std::string holds = plural ? " hold" : " holds";
  return what + holds + (journal.boots.empty() ? " no boots" : " no boot but the current one");
}

// Why the login records database gave no past boot, after its path.
std::string WtmpdbProblem(const WtmpdbBoots& database) {
  switch (database.status) {
    case WtmpdbBoots::Status::kNoLibrary:
      return " is read through libsqlite3.so.0, which is not installed";
    case WtmpdbBoots::Status::kCannotRead:
      return " cannot be read (" + database.detail + ")";
    case WtmpdbBoots::Status::kRead:
      break;
  }
  return " holds no past boot";
}

}  // namespace

PastBoots FindPastBoots(const std::string& journal_directory) {
  PastBoots found;
  if (!journal_directory.empty()) {
    // Another installation's boots: nothing of this system's is mixed in.
    const std::string what = "the journal files in " + journal_directory;
    const JournalBoots journal = ReadJournalBoots(journal_directory);
    found.source = what;
    if (journal.status == JournalBoots::Status::kRead) AddPastJournalBoots(journal, found);
    if (found.boots.empty()) found.problem = JournalProblem(journal, what, true);
    return found;
  }

  const JournalBoots journal = ReadJournalBoots("");
  const bool own_only = SystemJournalIsUnreadable();
  if (journal.status == JournalBoots::Status::kRead) AddPastJournalBoots(journal, found);
  if (!found.boots.empty()) {
    found.source = own_only ? "your own journal" : "the system journal";
    if (own_only) found.note = std::string("the system journal is for ") + kJournalReaders;
    return found;
  }

  // A journal kept for the current boot only, or none at all: the login
  // records still know the boots and shut-downs. The database first: a
  // system that moved to it may keep an old wtmp whose boots end there.
  std::string problem = own_only ? std::string("you may not read the system journal (it is for ") +
                                       kJournalReaders + ") and your own journal holds no past boot"
                                 : JournalProblem(journal, "the journal", false);
  const int64_t boot_instant = CurrentBootInstant();
  const auto use = [&](const RecordedBoots& recorded, const char* path) {
    const RecordedBoots past = WithoutCurrentBoot(recorded, boot_instant);
    if (past.boots.empty()) return false;
    found.boots = past.boots;
    found.facts = past.facts;
    found.source = std::string("the login records in ") + path;
    found.note = problem;
    return true;
  };
  std::string database_problem;
  std::error_code error;
  if (std::filesystem::exists(kSystemWtmpdbPath, error)) {
    const WtmpdbBoots database = ReadWtmpdbBoots(kSystemWtmpdbPath);
    if (database.status == WtmpdbBoots::Status::kRead &&
        use(database.recorded, kSystemWtmpdbPath)) {
      return found;
    }
    database_problem = std::string(", ") + kSystemWtmpdbPath + WtmpdbProblem(database);
  }
  const std::optional<RecordedBoots> wtmp = ReadWtmpBoots(kSystemWtmpPath);
  if (wtmp && use(*wtmp, kSystemWtmpPath)) return found;
  found.source = "the journal";
  found.problem = std::move(problem) + database_problem + ", and " + kSystemWtmpPath +
                  (wtmp ? " holds no past boot" : " cannot be read");
  return found;
}

bool ReadsJournalFiles() { return true; }

}  // namespace kestrova
