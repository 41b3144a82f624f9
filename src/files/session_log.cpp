// The session log: one line per boot, #start#,#last seen#,"uptime".
//
// Lines are found by their line ends, so records of any length (a midnight
// time, 100 days and more) are read and rewritten whole. A write reads only
// the log's first and last 64 KiB and touches only the boot's own line: a
// new boot's record is appended, a later one overwrites the boot's line in
// place when it has the same length. Only where that cannot be made safe
// (another length, no boot file) is the complete new log handed to
// ReplaceFile. The boot file (boot_file.h) names the boot the newest record
// belongs to, so a later start in the same boot finds that record whatever
// the clock did, and it holds the record before the log does wherever a
// power cut could tear the log's write (an append, a line across a sector
// boundary): the next start puts a torn record right, and never rolls a
// whole one back. Either way a crash or a power cut at any moment leaves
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
#include "files/boot_info_file.h"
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

// A record's start field with the comma after it, as the writer lays it
// out; empty when there is none.
std::string_view StartField(std::string_view record) {
  const size_t end = record.find("#,");
  return end == std::string_view::npos ? std::string_view() : record.substr(0, end + 2);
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
    const auto record = ReadSessionRecord(LineAt(log, line), LastSeen::kChecked);
    if (record && record->start == start) return line;
    rest = rest.substr(0, line);  // another boot's record, a note: look above it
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

std::optional<LogRepair> FindRepair(std::string_view log, uint64_t log_offset,
                                    std::string_view remembered) {
  if (remembered.size() < 2 || remembered.substr(remembered.size() - 2) != "\r\n") {
    return std::nullopt;
  }
  const std::string_view remembered_line = remembered.substr(0, remembered.size() - 2);
  const std::optional<SessionRecord> newest = ReadSessionRecord(remembered_line);
  // The remembered record's start field: the same bytes in every write of
  // the boot's record, so a tear leaves it, even where the rest no longer
  // reads as a record.
  const std::string_view start_field = StartField(remembered);
  if (!newest || start_field.empty()) return std::nullopt;
  // Where the last line of `text` (the log's first bytes) with the boot's
  // start field begins; npos when none has it.
  const auto last_line_of_boot = [&](std::string_view text) {
    for (std::string_view rest = text;;) {
      const size_t at = LastLineStart(rest);
      if (at == std::string_view::npos ||
          LineAt(text, at).substr(0, start_field.size()) == start_field) {
        return at;
      }
      rest = rest.substr(0, at);
    }
  };

  // An append cut short: the log ends in a beginning of the record, without
  // its line end, perhaps followed by zeros where the system had grown the
  // file but not yet written it. Only when the log has no other line of the
  // boot, so that completing it cannot make a second one.
  const size_t last_line_end = log.rfind('\n');
  if (last_line_end != std::string_view::npos || log_offset == 0) {
    const size_t end_start =
        last_line_end == std::string_view::npos ? ByteOrderMarkLength(log) : last_line_end + 1;
    const std::string_view end = log.substr(end_start);
    const size_t written = end.find_last_not_of('\0') + 1;  // npos + 1 is 0: zeros only
    if (!end.empty() && written < remembered.size() &&
        remembered.substr(0, written) == end.substr(0, written) &&
        last_line_of_boot(log.substr(0, end_start)) == std::string_view::npos) {
      return LogRepair{end_start, end.size(), std::string(remembered)};
    }
  }

  // An in-place write torn by a power cut: the line has the record's length
  // and start field and lies across a sector boundary (a write inside one
  // sector is whole, and is not remembered first).
  const size_t line = last_line_of_boot(log);
  if (line == std::string_view::npos) return std::nullopt;
  const std::string_view text = LineAt(log, line);
  if (text.size() != remembered_line.size() || text == remembered_line ||
      InsideOneSector(log_offset + line, remembered.size())) {
    return std::nullopt;
  }
  // A later write is never rolled back. The boot file may be older than a
  // whole line the log has: writes inside one sector skip it, and the line
  // may have moved across a boundary since (lines deleted or put above it).
  // Such a line has the higher uptime and another last-seen time; a torn
  // line with a higher uptime (cut inside the uptime, its first digits the
  // remembered record's) has the remembered last-seen time, written whole
  // before the cut.
  if (const auto current = ReadSessionRecord(text);
      current && current->seconds > newest->seconds && current->last_seen != newest->last_seen) {
    return std::nullopt;
  }
  return LogRepair{line, text.size(), std::string(remembered_line)};
}

std::string RepairedLog(std::string_view log, std::string_view remembered) {
  std::string repaired(log);
  if (const auto repair = FindRepair(log, 0, remembered)) {
    repaired.replace(repair->at, repair->length, repair->bytes);
  }
  return repaired;
}

namespace {

// Where the boot's record was found, and its bytes with their line end.
struct FoundLine {
  uint64_t offset;
  std::string bytes;
};

std::optional<FoundLine> FoundAt(std::string_view text, uint64_t text_offset, size_t line) {
  if (line == std::string_view::npos) return std::nullopt;
  return FoundLine{text_offset + line, std::string(text.substr(line, LineEnd(text, line) - line))};
}

// A record of this boot on the clock's word: without the boot's identity,
// the last record when its start lies within 4.32 seconds of `start` and
// the boot file does not name that record's boot as another.
bool LastRecordIsThisBoot(std::string_view log, DateTime start,
                          const std::optional<RememberedBoot>& remembered,
                          const std::string& identity) {
  const std::optional<DateTime> previous = LastRecordStart(log);
  // A clock that starts each boot at the same time tells them apart no
  // other way.
  const bool another_boot = remembered && !identity.empty() && !remembered->identity.empty() &&
                            previous && *previous == remembered->start;
  return previous && SameSession(*previous, start) && !another_boot;
}

// Up to a day and two hours: any time-zone change, any ordinary correction
// of the clock.
constexpr double kMostClockChangeDays = 26.0 / 24;

// Whether the boot file's record for this boot can be this boot's: its
// start lies within a time-zone change or a correction of the clock of the
// start computed now, and its uptime is no more than the boot has had. A
// hand-edited or restored file that fails this is not trusted.
bool FitsThisBoot(const RememberedBoot& remembered, DateTime start, std::string_view uptime) {
  if (std::abs(remembered.start - start) > kMostClockChangeDays) return false;
  const std::string_view line =
      std::string_view(remembered.record).substr(0, remembered.record.size() - 2);
  const std::optional<SessionRecord> record = ReadSessionRecord(line);
  try {
    // A few seconds for the two readings' rounding.
    return record && record->seconds <= DurationSeconds(uptime) + 5;
  } catch (...) {
    return false;
  }
}

}  // namespace

void subWriteLog() {
  try {
    DateTime start = WindowsStarted();
    const std::string path = LogPath();
    const std::string uptime = UpTimeText();
    auto& own = Own();

    // Its own line still last: overwritten in place, with the least reading.
    if (own) {
      const std::string record = SessionRecordText(own->start, Now(), uptime);
      if (OverwriteLastLine(path, own->line, record)) {
        own->line = record;
        ShowStartTime(own->start);
        WriteRunningBootInfo(own->start);
        return;
      }
    }

    FileEnds ends;
    // A log that is there but cannot be read must not be replaced by one
    // holding only this record.
    if (!ReadFileEnds(path, ends)) return;
    const std::string identity = CurrentPlatform().BootIdentity();
    const std::optional<RememberedBoot> remembered = RememberedBootNow();
    if (remembered) {
      // A record a power cut tore (this boot's, or the last boot's) put
      // back as the boot file has it. Only the torn line is written: the
      // boot file keeps the record, so a cut in this write is mended the
      // same way next time.
      std::optional<LogRepair> repair = FindRepair(ends.end, ends.end_offset, remembered->record);
      uint64_t at = repair ? ends.end_offset + repair->at : 0;
      // A log sorted newest first has the boot's line at its start (the
      // head ends at a line end: no append can seem cut short there).
      if (!repair && ends.end.find(StartField(remembered->record)) == std::string::npos) {
        repair = FindRepair(ends.head, 0, remembered->record);
        if (repair) at = repair->at;
      }
      if (repair) {
        const bool put_back =
            at + repair->length == ends.size && repair->length != repair->bytes.size()
                ? CurrentPlatform().WriteFileTail(path, at, repair->bytes)
                : CurrentPlatform().OverwriteFileAt(path, at, repair->bytes);
        if (put_back && !ReadFileEnds(path, ends)) return;
      }
    }

    // This boot's start as its record has it: the one this process wrote,
    // else the one the boot file remembers for this boot, when it fits.
    std::optional<DateTime> boot_start;
    if (own) {
      boot_start = own->start;
    } else if (remembered && !identity.empty() && remembered->identity == identity &&
               FitsThisBoot(*remembered, start, uptime)) {
      boot_start = remembered->start;
    }
    std::optional<FoundLine> found;
    if (boot_start) {
      start = *boot_start;
      ShowStartTime(start);
      // Wherever it stands: records put after it, a log sorted newest first.
      found = FoundAt(ends.end, ends.end_offset, BootRecordLineStart(ends.end, start));
      if (!found) found = FoundAt(ends.head, 0, BootRecordLineStart(ends.head, start));
    } else if (LastRecordIsThisBoot(ends.end, start, remembered, identity)) {
      // Written by an earlier process of a boot the system names no
      // identity for, or by an older version.
      found = FoundAt(ends.end, ends.end_offset, LastLineStart(ends.end));
    }
    const std::string record = SessionRecordText(start, Now(), uptime);
    const bool boot_file_names_it =
        remembered && remembered->identity == identity && remembered->start == start;
    // The companion line follows the record it belongs to, never leads it.
    const auto done = [&] {
      own = OwnRecord{start, record};
      WriteRunningBootInfo(start);
    };

    if (found) {
      // The boot's line in place, when the new record has its length and
      // its start field: a cut leaves that field, so the boot file (written
      // first where a cut can tear the line) puts a torn line right.
      const bool same_shape =
          found->bytes.size() == record.size() && StartField(found->bytes) == StartField(record);
      const bool needs_boot_file =
          !InsideOneSector(found->offset, record.size()) || !boot_file_names_it;
      if (same_shape && (!needs_boot_file || RememberBoot(identity, record)) &&
          CurrentPlatform().OverwriteFileAt(path, found->offset, record)) {
        return done();
      }
    } else if (ends.exists && RememberBoot(identity, record)) {
      // A new boot's record appended, after the boot file holds it: an
      // append cut short is completed from there. A log cut off mid-line is
      // ended first, so no two records share a line.
      const uint64_t mark = ends.end_offset == 0 ? ByteOrderMarkLength(ends.end) : 0;
      const bool ends_mid_line = ends.size > mark && !EndsInLineEnd(ends.end);
      if (CurrentPlatform().WriteFileTail(path, ends.size,
                                          (ends_mid_line ? "\r\n" : "") + record)) {
        return done();
      }
    }

    // Where in place cannot be made safe (a record of another length or
    // start, no boot file, a new log): the whole log anew, swapped in.
    std::string log;
    if (ReadWholeFile(path, log) == FileRead::kFailed) return;
    size_t line = std::string_view::npos;
    bool replace_last = false;
    if (boot_start) {
      line = BootRecordLineStart(log, start);
    } else {
      replace_last = LastRecordIsThisBoot(log, start, remembered, identity);
    }
    RememberBoot(identity, record);
    const std::string written = line != std::string_view::npos
                                    ? LogWithRecordAt(log, line, record)
                                    : LogWithRecord(log, replace_last, record);
    if (CurrentPlatform().ReplaceFile(path, written)) done();
  } catch (...) {
    // A record may be missing; the log as it was stands.
  }
}

void ForgetOwnLogRecord() { Own().reset(); }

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
    // What the companion tells of the boots goes with their records.
    const std::string companion = BootInfoPath();
    if (IsRegularFile(companion)) RemoveFile(companion);
  } catch (...) {
  }
}

}  // namespace kestrova
