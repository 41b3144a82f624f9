#include <string>
#include <utility>

#include "boots/past_boots.h"
#include "boots/system_event_log.h"

namespace kestrova {

PastBoots FindPastBoots(const std::string& /*journal_directory*/) {
  PastBoots found;
  found.source = "the System event log";
  SystemEventLog log;
  if (!log.opened()) {
    found.problem =
        "the System event log cannot be opened (error " + std::to_string(log.error()) + ")";
    return found;
  }
  const RecordedBoots all = BootsFromEvents(log);
  RecordedBoots past = WithoutCurrentBoot(all, CurrentBootInstant());
  found.boots = std::move(past.boots);
  found.facts = std::move(past.facts);
  if (found.boots.empty()) {
    found.problem = all.boots.empty() ? "the System event log holds no boots"
                                      : "the System event log holds no boot but the current one";
  }
  return found;
}

bool ReadsJournalFiles() { return false; }

}  // namespace kestrova
