// The session log: one line per boot, #start#,#last seen#,"uptime".
//
// The last line is found by its line ends, so records of any length (a
// midnight time, 100 days and more) are read and rewritten whole. A write
// either overwrites this process's own last line in place, when the new
// record has the same length, or builds the complete new log and hands it
// to ReplaceFile. The boot file (boot_file.h) names the boot the newest
// record belongs to, so a later start in the same boot finds that record
// whatever the clock did, and it holds the record before the log does
// wherever a power cut could tear the log's write: the next start puts a
// torn record right. Either way a crash or a power cut at any moment leaves
// every earlier record intact and the current boot's record old or new.

#include "files/session_log.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/app_folder.h"
#include "files/boot_file.h"
#include "files/file_system.h"
#include "files/file_text.h"
#include "platform/platform.h"

namespace kestrova {
namespace {

// 4.32 seconds in days: two computations of one boot's start differ by a
// second or so; two boots differ by far more.
constexpr double kSameSessionDays = 0.00005;

bool EndsInLineEnd(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The record this process wrote last, with the start it wrote it with: the
// record of that start is this boot's whatever the clock did since (a
// daylight-saving change, a new time zone, a step).
struct OwnRecord {
  DateTime start;
  std::string line;  // with its CR LF
};

std::optional<OwnRecord>& Own() {
  static std::optional<OwnRecord> own;
  return own;
}

// The text of the line that begins at `start`, without its line end.
std::string_view LineAt(std::string_view log, size_t start) {
  std::string_view rest = log.substr(start);
  return TakeLine(rest, LineEnds::kDropped);
}

// The end of the line that begins at `start`, its line end included.
size_t LineEnd(std::string_view log, size_t start) {
  std::string_view rest = log.substr(start);
  return start + TakeLine(rest, LineEnds::kKept).size();
}

// Where `old_line`, a line of the same length as the new one, ends the file:
// the tail is read to check the line is still there. Nullopt when it is not
// the file's last line.
std::optional<uint64_t> LastLineOffset(const std::string& path, const std::string& old_line) {
  InputFile in(path);
  const std::optional<uint64_t> size = in.Size();
  if (!size || *size < old_line.size()) return std::nullopt;
  const uint64_t offset = *size - old_line.size();
  // The line and up to three bytes before it: a line end, or the
  // byte-order mark when it is the first line.
  const uint64_t from = offset >= 3 ? offset - 3 : 0;
  std::string tail(static_cast<size_t>(*size - from), '\0');
  if (!in.ReadAt(from, tail)) return std::nullopt;
  const std::string_view before = std::string_view(tail).substr(0, offset - from);
  if (std::string_view(tail).substr(before.size()) != old_line) return std::nullopt;
  const bool line_starts_here =
      offset == 0 || IsLineEnd(before.back()) || (offset == 3 && ByteOrderMarkLength(before) == 3);
  if (!line_starts_here) return std::nullopt;
  return offset;
}

// Overwrites `old_line`, the log's last line, with `new_line` of the same
// length, in place: one positioned write, synced. A line inside one sector
// is written whole or not at all; one across a sector boundary goes to the
// boot file first, from which the next start mends it if a power cut tore
// it. False, having written nothing to the log, when the line is not the
// file's last or the boot file cannot be written first.
bool OverwriteLastLine(const std::string& path, const std::string& old_line,
                       const std::string& new_line) {
  if (old_line.size() != new_line.size()) return false;
  const std::optional<uint64_t> offset = LastLineOffset(path, old_line);
  if (!offset) return false;
  if (!InsideOneSector(*offset, new_line.size()) &&
      !RememberBoot(CurrentPlatform().BootIdentity(), new_line)) {
    return false;
  }
  return CurrentPlatform().OverwriteFileAt(path, *offset, new_line);
}

}  // namespace

bool SameSession(DateTime previous, DateTime start) {
  return std::abs(previous - start) < kSameSessionDays;
}

namespace {

// The line as the writer lays out a record whose start has a time of day
// and whose uptime is below 100 days: every field at a fixed place,
// #YYYY-MM-DD HH:MM:SS#,#YYYY-MM-DD HH:MM:SS#,"DD:HH:MM:SS". Read without
// the field reader, which the scan of a long log would spend most of its
// time in; nullopt when the line is laid out otherwise or a field does not
// read, and the field reader then decides.
std::optional<SessionRecord> ReadWrittenLayout(std::string_view line, LastSeen last_seen) {
  constexpr size_t kLiteral = 19;  // YYYY-MM-DD HH:MM:SS
  constexpr size_t kUptime = 11;   // DD:HH:MM:SS
  constexpr size_t kSecond = kLiteral + 3;
  constexpr size_t kThird = 2 * kSecond;
  if (line.size() < kThird + kUptime + 2 || line[0] != '#' || line[kLiteral + 1] != '#' ||
      line[kSecond - 1] != ',' || line[kSecond] != '#' || line[kSecond + kLiteral + 1] != '#' ||
      line[kThird - 1] != ',' || line[kThird] != '"' || line[kThird + kUptime + 1] != '"') {
    return std::nullopt;
  }
  // Two digits at each place and colons between: no quote or line end
  // inside the quoted field, and the uptime DurationSeconds would read.
  const std::string_view uptime = line.substr(kThird + 1, kUptime);
  int parts[4];
  for (int part = 0; part < 4; ++part) {
    const char tens = uptime[part * 3];
    const char ones = uptime[part * 3 + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    if (part < 3 && uptime[part * 3 + 2] != ':') return std::nullopt;
    parts[part] = (tens - '0') * 10 + (ones - '0');
  }
  try {
    // A literal that reads holds no mark that could end it early.
    SessionRecord record;
    record.start = ParseDateTimeLiteral(line.substr(1, kLiteral));
    const std::string_view seen = line.substr(kSecond + 1, kLiteral);
    if (last_seen == LastSeen::kRead) {
      record.last_seen = ParseDateTimeLiteral(seen);
    } else {
      CheckDateTimeLiteral(seen);
    }
    record.seconds = ((parts[0] * 24 + parts[1]) * 60 + parts[2]) * 60 + parts[3];
    return record;
  } catch (const ConversionError&) {
  } catch (const OverflowError&) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<SessionRecord> ReadSessionRecord(std::string_view line, LastSeen last_seen) {
  if (std::optional<SessionRecord> record = ReadWrittenLayout(line, last_seen)) return record;
  try {
    FieldReader reader(line);
    SessionRecord record;
    record.start = reader.ReadDateTime();
    const DateTime seen = reader.ReadDateTime();
    if (last_seen == LastSeen::kRead) record.last_seen = seen;
    record.seconds = DurationSeconds(reader.ReadText());
    // The writer never writes a negative uptime: such a line is damaged.
    if (record.seconds < 0) return std::nullopt;
    return record;
  } catch (const ConversionError&) {
    return std::nullopt;
  } catch (const OverflowError&) {
    return std::nullopt;
  }
}

size_t LastLineStart(std::string_view log) {
  const size_t body = ByteOrderMarkLength(log);
  const size_t last_mark = log.find_last_not_of(" \t\r\n");
  if (last_mark == std::string_view::npos || last_mark < body) return std::string_view::npos;
  const size_t line_end = log.find_last_of("\r\n", last_mark);
  return line_end == std::string_view::npos || line_end < body ? body : line_end + 1;
}

std::optional<DateTime> LastRecordStart(std::string_view log) {
  const size_t start = LastLineStart(log);
  if (start == std::string_view::npos) return std::nullopt;
  const auto record = ReadSessionRecord(LineAt(log, start));
  if (!record) return std::nullopt;
  return record->start;
}

size_t BootRecordLineStart(std::string_view log, DateTime start) {
  std::string_view rest = log;
  while (true) {
    const size_t line = LastLineStart(rest);
    if (line == std::string_view::npos) return std::string_view::npos;
    if (const auto record = ReadSessionRecord(LineAt(log, line))) {
      return record->start == start ? line : std::string_view::npos;
    }
    rest = rest.substr(0, line);  // a note or a damaged line: look above it
  }
}

std::string SessionRecordText(DateTime start, DateTime last_seen, std::string_view uptime) {
  std::string record = DateTimeLiteral(start);
  record += ',';
  record += DateTimeLiteral(last_seen);
  record += ",\"";
  record += uptime;
  record += "\"\r\n";
  return record;
}

std::string LogWithRecord(std::string_view log, bool replace_last, std::string_view record) {
  std::string result;
  const size_t last_line = replace_last ? LastLineStart(log) : std::string_view::npos;
  if (last_line != std::string_view::npos) {
    // The same boot: its line, and only its line, is replaced.
    result.reserve(last_line + record.size());
    result.append(log.substr(0, last_line));
  } else {
    result.reserve(log.size() + 2 + record.size());
    result.append(log);
    // A log cut off mid-line is ended first, so no two records share a line.
    if (log.size() > ByteOrderMarkLength(log) && !EndsInLineEnd(log)) result += "\r\n";
  }
  result.append(record);
  return result;
}

std::string LogWithRecordAt(std::string_view log, size_t line_start, std::string_view record) {
  if (line_start == LastLineStart(log)) return LogWithRecord(log, true, record);
  std::string result;
  const size_t line_end = LineEnd(log, line_start);
  result.reserve(log.size() - (line_end - line_start) + record.size());
  result.append(log.substr(0, line_start));
  result.append(record);
  result.append(log.substr(line_end));
  return result;
}

std::string RepairedLog(std::string_view log, std::string_view remembered) {
  std::string repaired(log);
  // The remembered record's start field: the same bytes in both writes, so
  // a tear leaves it, even where the rest no longer reads as a record.
  const size_t start_end = remembered.find("#,");
  if (start_end == std::string_view::npos || remembered.size() < 2) return repaired;
  const std::string_view start_field = remembered.substr(0, start_end + 2);
  const std::string_view remembered_line = remembered.substr(0, remembered.size() - 2);
  std::string_view rest = log;
  while (true) {
    const size_t line = LastLineStart(rest);
    if (line == std::string_view::npos) return repaired;
    const std::string_view text = LineAt(log, line);
    if (text.size() == remembered_line.size() &&
        text.substr(0, start_field.size()) == start_field) {
      // Only a line that the in-place write could have torn: one across a
      // sector boundary (a write inside one sector is whole, and those are
      // not remembered first).
      if (!InsideOneSector(line, remembered.size()) && text != remembered_line) {
        repaired.replace(line, text.size(), remembered_line);
      }
      return repaired;
    }
    if (ReadSessionRecord(text)) return repaired;  // another boot's record is the last
    rest = rest.substr(0, line);                   // a note or a damaged line: look above it
  }
}

void subWriteLog(LogWrite how) {
  try {
    DateTime start = WindowsStarted();
    const std::string path = LogPath();
    const std::string uptime = UpTimeText();
    auto& own = Own();

    if (how == LogWrite::kInPlaceWhenPossible && own) {
      const std::string record = SessionRecordText(own->start, Now(), uptime);
      if (OverwriteLastLine(path, own->line, record)) {
        own->line = record;
        ShowStartTime(own->start);
        return;
      }
    }

    std::string log;
    // A log that is there but cannot be read must not be replaced by one
    // holding only this record.
    if (ReadWholeFile(path, log) == FileRead::kFailed) return;
    const std::string identity = CurrentPlatform().BootIdentity();
    const std::optional<RememberedBoot> remembered = RememberedBootNow();
    bool repaired = false;
    if (remembered) {
      std::string mended = RepairedLog(log, remembered->record);
      repaired = mended != log;
      log = std::move(mended);
    }

    // This boot's start as its record has it: the one this process wrote,
    // else the one the boot file remembers for this boot.
    std::optional<DateTime> boot_start;
    if (own) {
      boot_start = own->start;
    } else if (remembered && !identity.empty() && remembered->identity == identity) {
      boot_start = remembered->start;
    }
    size_t line = std::string_view::npos;
    bool replace_last = false;
    if (boot_start) {
      start = *boot_start;
      ShowStartTime(start);
      line = BootRecordLineStart(log, start);
    } else {
      // Written by an earlier process of a boot the system names no
      // identity for, or by an older version: its start, computed then, is
      // this boot's when it lies within the tolerance of the one computed now.
      const std::optional<DateTime> previous = LastRecordStart(log);
      // Not when the boot file names that record's boot, and it is another
      // (a clock that starts each boot at the same time tells them apart no
      // other way).
      const bool another_boot = remembered && !identity.empty() && !remembered->identity.empty() &&
                                previous && *previous == remembered->start;
      replace_last = previous && SameSession(*previous, start) && !another_boot;
    }
    const std::string record = SessionRecordText(start, Now(), uptime);
    // A later start in the same boot whose record is still the log's last
    // line: that line in place, as its own minute's record would be. Its
    // start field stays, and the boot file names this boot already, so a
    // torn line is put right as after a minute's record. Saves rewriting a
    // long log (and its waits for the disk) at every restart.
    if (how == LogWrite::kInPlaceWhenPossible && !repaired && line != std::string_view::npos &&
        OverwriteLastLine(path, std::string(std::string_view(log).substr(line)), record)) {
      own = OwnRecord{start, record};
      return;
    }
    RememberBoot(identity, record);
    const std::string written = line != std::string_view::npos
                                    ? LogWithRecordAt(log, line, record)
                                    : LogWithRecord(log, replace_last, record);
    if (CurrentPlatform().ReplaceFile(path, written)) own = OwnRecord{start, record};
  } catch (...) {
    // A record may be missing; the log as it was stands.
  }
}

void ForgetOwnLogRecord() { Own().reset(); }

DateTime LastLoggedStart() {
  try {
    std::string log;
    if (ReadWholeFile(LogPath(), log) != FileRead::kRead) return 0;
    if (log.size() == ByteOrderMarkLength(log)) return Now();
    return LastRecordStart(log).value_or(0);
  } catch (...) {
    return 0;
  }
}

int64_t ViewLog() {
  try {
    return CurrentPlatform().StartTextViewer(LogPath());
  } catch (...) {
    return 0;
  }
}

void subClearLog() {
  try {
    const std::string path = LogPath();
    // Only the log file itself; never a folder someone gave its name.
    if (IsRegularFile(path)) RemoveFile(path);
  } catch (...) {
  }
}

}  // namespace kestrova
