#include <utility>

#include "boots/journal_boots.h"
#include "boots/past_boots.h"
#include "boots/wtmp_boots.h"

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
  // records still know the boots and shut-downs.
  std::string problem = own_only ? std::string("you may not read the system journal (it is for ") +
                                       kJournalReaders + ") and your own journal holds no past boot"
                                 : JournalProblem(journal, "the journal", false);
  const std::optional<std::vector<Boot>> wtmp = ReadWtmpBoots(kSystemWtmpPath);
  if (wtmp) found.boots = WithoutCurrentBoot(*wtmp, CurrentBootInstant());
  if (!found.boots.empty()) {
    found.source = std::string("the login records in ") + kSystemWtmpPath;
    found.note = problem;
    return found;
  }
  found.source = "the journal";
  found.problem = std::move(problem) + ", and " + kSystemWtmpPath +
                  (wtmp ? " holds no past boot" : " cannot be read");
  return found;
}

bool ReadsJournalFiles() { return true; }

}  // namespace kestrova
