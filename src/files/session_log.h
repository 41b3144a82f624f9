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
  // place; otherwise as kWhole.
  kInPlaceWhenPossible,
};

// Writes the current boot's record, or rewrites the last record when it
// belongs to the same boot: the record this process wrote last, whatever
// the clock did since, or else one whose start lies within 4.32 seconds.
// Every failure is trapped; nothing is reported.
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
// duration. Anything after the third field is not looked at.
std::optional<SessionRecord> ReadSessionRecord(std::string_view line,
                                               LastSeen last_seen = LastSeen::kRead);

// Offset where the log's last line with text begins; npos when there is none.
size_t LastLineStart(std::string_view log);

// The Start of the last line when that line is a whole record; nullopt when
// there is no such line or it is damaged.
std::optional<DateTime> LastRecordStart(std::string_view log);

// One record with its CR LF: #start#,#last seen#,"uptime". OverflowError
// when a time cannot be written as a literal.
std::string SessionRecordText(DateTime start, DateTime last_seen, std::string_view uptime);

// The log after writing `record`: with `replace_last`, the last line with
// text (and whatever blank lines follow it) is replaced by `record`; else
// `record` is appended, after a line end when the log does not end in one.
// Every other byte stays as it is.
std::string LogWithRecord(std::string_view log, bool replace_last, std::string_view record);

}  // namespace kestrova
