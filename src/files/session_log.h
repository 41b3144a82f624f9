// The session log: one line per boot, #start#,#last seen#,"uptime".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// Writes the current boot's record, or rewrites the boot's record when the
// log has it: the record of the start this process wrote, or that the boot
// file remembers for the boot the system names (when its start and uptime
// fit this boot), whatever the clock did since and wherever it stands in
// the log's first or last 64 KiB; where neither tells, a last record whose
// start lies within 4.32 seconds. First puts right a record of the
// remembered boot that a power cut tore. The same cost whatever the log's
// length: an append, or one line overwritten in place; the whole log is
// replaced only for a record of another length. Every failure is trapped;
// nothing is reported.
void subWriteLog();

// Opens the log in the system's text viewer; the viewer's process id, or 0.
int64_t ViewLog();

// Deletes the log; every failure is ignored.
void subClearLog();

// This process has written no record yet (a new process, for tests).
void ForgetOwnLogRecord();

// The log as text, for the writer above, the scan, and tests and fuzzing.
// Lines end in CR LF, a lone CR or a lone LF; a line of blanks only is no
// record; a UTF-8 byte-order mark at the start is no part of the first line.

// Two start times within 4.32 seconds of each other are the same boot.
bool SameSession(DateTime previous, DateTime start);

// One record as read from its line.
struct SessionRecord {
  DateTime start = 0;
  DateTime last_seen = 0;
  int32_t seconds = 0;  // the uptime
};

// What a reader takes of the last-seen time: the scan has no use for its
// value, so it is only checked (and left 0) there.
enum class LastSeen { kRead, kChecked };

// The record on one line (without its line end); nullopt when the line is
// damaged: a field missing or of the wrong kind, or an uptime that is not a
// duration or is negative. Anything after the third field is not looked at.
std::optional<SessionRecord> ReadSessionRecord(std::string_view line,
                                               LastSeen last_seen = LastSeen::kRead);

// Offset where the log's last line with text begins; npos when there is none.
size_t LastLineStart(std::string_view log);

// The Start of the last line when that line is a whole record; nullopt when
// there is no such line or it is damaged.
std::optional<DateTime> LastRecordStart(std::string_view log);

// Offset of the last line holding a record of the boot that started at
// `start`, wherever it stands (other boots' records or notes after it);
// npos when there is none.
size_t BootRecordLineStart(std::string_view log, DateTime start);

// One record with its CR LF: #start#,#last seen#,"uptime". OverflowError
// when a time cannot be written as a literal.
std::string SessionRecordText(DateTime start, DateTime last_seen, std::string_view uptime);

// The log after writing `record`: with `replace_last`, the last line with
// text (and whatever blank lines follow it) is replaced by `record`; else
// `record` is appended, after a line end when the log does not end in one.
// Every other byte stays as it is.
std::string LogWithRecord(std::string_view log, bool replace_last, std::string_view record);

// The log with the line that begins at `line_start` (and its line end)
// replaced by `record`; the lines after it keep their bytes. When it is the
// last line with text, as LogWithRecord replacing the last line.
std::string LogWithRecordAt(std::string_view log, size_t line_start, std::string_view record);

// Where a power cut tore the boot's record, and what puts it back.
struct LogRepair {
  size_t at;          // where the torn bytes begin in the text
  size_t length;      // how many there are
  std::string bytes;  // what replaces them
};

// The repair of `log` (text that begins at `log_offset` of the file, at a
// line start) from `remembered`, a record with its CR LF as the boot file
// holds it; nullopt when nothing is torn. Two tears are put right:
// - an append cut short: the text ends in a beginning of the record without
//   its line end (perhaps followed by zeros), and no other line begins with
//   its start field; the end is replaced by the whole record;
// - an in-place write torn: the last line that begins with the record's
//   start field has its length, differs, lies across a sector boundary, and
//   is not a later whole record (a higher uptime with another last-seen
//   time: the boot file may be older than the log); its text is replaced.
std::optional<LogRepair> FindRepair(std::string_view log, uint64_t log_offset,
                                    std::string_view remembered);

// The log with FindRepair's repair made; every other byte stays.
std::string RepairedLog(std::string_view log, std::string_view remembered);

}  // namespace kestrova
