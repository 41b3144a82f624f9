// The log's writers over any bytes: the same-boot rewrite and the import's
// merge must end quietly and keep every byte of the log they do not own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "boots/boot_history.h"
#include "files/session_log.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  const std::string record = "#2026-03-10 09:00:00#,#2026-03-10 12:00:00#,\"00:03:00:00\"\r\n";

  // Appending keeps the whole log; replacing keeps all before the last line.
  const std::string appended = kestrova::LogWithRecord(log, false, record);
  Check(StartsWith(appended, log) && EndsWith(appended, record));
  const std::string replaced = kestrova::LogWithRecord(log, true, record);
  const size_t last = kestrova::LastLineStart(log);
  Check(EndsWith(replaced, record));
  Check(StartsWith(replaced, log.substr(0, last == std::string_view::npos ? log.size() : last)));
  (void)kestrova::LastRecordStart(log);

  // The merge adds whole records.
  const std::vector<kestrova::Boot> boots = {
      {1500000000, 1500003600}, {1600000000, 1600000100}, {1773100000, 1773110000}};
  const kestrova::MergedLog merged = kestrova::MergeBoots(log, boots);
  size_t added_bytes = 0;
  for (const std::string& added : merged.records) {
    Check(merged.text.find(added) != std::string::npos);
    added_bytes += added.size();
  }
  Check(merged.text.size() >= log.size() + added_bytes);
  // The log's own bytes keep their order around the added records.
  size_t kept = 0;
  for (const char c : merged.text) {
    if (kept < log.size() && c == log[kept]) ++kept;
  }
  Check(kept == log.size());

  // A boot's record is found and rewritten where it stands, with a note
  // after it; the note and everything before the record keep their bytes.
  if (const auto start = kestrova::LastRecordStart(log)) {
    Check(kestrova::BootRecordLineStart(log, *start) == last);
    std::string noted(log);
    if (!EndsWith(noted, "\n") && !EndsWith(noted, "\r")) noted += "\r\n";
    noted += "a note\r\n";
    const size_t at = kestrova::BootRecordLineStart(noted, *start);
    Check(at == last);
    const std::string rewritten = kestrova::LogWithRecordAt(noted, at, record);
    Check(StartsWith(rewritten, log.substr(0, last)) && EndsWith(rewritten, "a note\r\n"));
    Check(rewritten.compare(last, record.size(), record) == 0);
  }

  // Putting a torn record right changes only the torn bytes: a line in
  // place keeps its length, an append cut short is completed at the end.
  if (const auto repair = kestrova::FindRepair(log, 0, record)) {
    Check(repair->at + repair->length <= log.size());
    const std::string repaired = kestrova::RepairedLog(log, record);
    Check(StartsWith(repaired, log.substr(0, repair->at)));
    Check(EndsWith(repaired, log.substr(repair->at + repair->length)));
    if (repair->at + repair->length < log.size()) Check(repair->length == repair->bytes.size());
    // Mended, nothing more is torn.
    Check(!kestrova::FindRepair(repaired, 0, record));
  } else {
    Check(kestrova::RepairedLog(log, record) == log);
  }
  return 0;
}
