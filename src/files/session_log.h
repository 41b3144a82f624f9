// The session log: one line per boot, #start#,#last seen#,"uptime".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

enum class LogWrite {
  // The whole log is written anew and swapped in atomically (the exit).
  kWhole,
  // The minute's record: when this process's record is still the last line
  // and the new one has the same length, just that line is overwritten in
  // place (after the boot file, when it crosses a sector boundary);
  // otherwise as kWhole.
  kInPlaceWhenPossible,
};

// Writes the current boot's record, or rewrites the boot's record when the
// log has it: the record of the start this process wrote, or that the boot
// file remembers for the boot the system names, whatever the clock did
// since and even with notes after it; where neither tells, a last record
// whose start lies within 4.32 seconds. First puts right a record of the
// remembered boot that a power cut tore. Every failure is trapped; nothing
// is reported.
void subWriteLog(LogWrite how = LogWrite::kWhole);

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

// Offset of the line holding the record of the boot that started at
// `start`: the log's last record when it has that start, with only lines
// that are no records (notes, blanks, damaged lines) after it; npos otherwise.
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

// The log with the boot's record put back to `remembered` (a record with
// its CR LF, as the boot file holds it) when a power cut may have torn it:
// the last line that is a record or begins with the remembered start field,
// with only lines that are no records after it, has the remembered start
// and length, lies across a sector boundary and differs. Every other byte
// stays.
std::string RepairedLog(std::string_view log, std::string_view remembered);

// Start field of the session log's last record; the present time when the
// log is empty; 0 (1899-12-30) when it is missing or cannot be read.
DateTime LastLoggedStart();

}  // namespace kestrova
