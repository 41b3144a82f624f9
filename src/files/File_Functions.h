// The program's files: where they live, the session log and the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// --- Program folder --------------------------------------------------------

// The folder that holds the program's files, ending in the path separator:
// the executable's folder, or the per-user data folder (created when needed)
// when the executable's folder is not writable.
std::string AppFolder();

// AppFolder() + "Kestrova.log" and AppFolder() + "Kestrova.ini".
std::string LogPath();
std::string SettingsPath();

// `folder` ending in a path separator: one is added when it has none, so a
// drive root such as D:\ keeps its single backslash.
std::string WithTrailingSeparator(std::string folder);

// --- Session log -----------------------------------------------------------

// Writes the current boot's record, or rewrites the last record when it
// belongs to the same boot. Every failure is trapped; nothing is reported.
void subWriteLog();

// Opens the log in the system's text viewer; the viewer's process id, or 0.
int64_t ViewLog();

// Deletes the log; every failure is ignored.
void subClearLog();

// The log as text, for the writer above and for tests and fuzzing. Lines end
// in CR LF, a lone CR or a lone LF; a line of blanks only is no record.

// Two start times within 4.32 seconds of each other are the same boot.
bool SameSession(DateTime previous, DateTime start);

// Offset where the log's last record line begins; npos when there is none.
size_t LastLineStart(std::string_view log);

// The Start field of the last record line; nullopt when there is no such
// line or its first field is not a date-time literal.
std::optional<DateTime> LastRecordStart(std::string_view log);

// One record with its CR LF: #start#,#last seen#,"uptime". OverflowError
// when a time cannot be written as a literal.
std::string SessionRecordText(DateTime start, DateTime last_seen, std::string_view uptime);

// The log after writing `record` for the boot that started at `start`: the
// last record line replaced when it is that boot's, else `record` appended
// (after a line end, when the log does not end in one). Every earlier byte
// stays as it is.
std::string LogWithRecord(std::string_view log, DateTime start, std::string_view record);

// --- Settings file ---------------------------------------------------------

// The nine values of the settings file, in file order.
struct SettingsValues {
  int32_t top = 0;   // main display top, twips
  int32_t left = 0;  // main display left, twips
  // Small, medium, large selected: True is -1, False 0, or a number read from the file.
  std::array<double, 3> sizes{0, -1, 0};
  int16_t keep_log = 0;  // read as a number rounded to 16 bits
  int16_t on_top = 0;
  double short_days = 7;
  double long_days = 30;
};

// How far a reading of the settings file got: the values before the first
// error, and how many of the nine lines were read (0 when the position,
// which is read as a pair, could not be read; 9 when all were).
struct SettingsReading {
  SettingsValues values;
  int count = 0;
};

// Reads the settings file at `path`; a missing or unreadable file reads as
// nothing (count 0).
SettingsReading ReadSettingsFile(const std::string& path);

// Replaces the file with the nine lines; false, leaving the old file, on failure.
bool WriteSettingsFile(const std::string& path, const SettingsValues& values);

// The settings file as text: the nine lines, each ending in CR LF. Numbers
// have a full stop as the decimal point whatever the locale. OverflowError
// when a value cannot be written (not finite).
std::string SettingsText(const SettingsValues& values);

// Reads settings text as ReadSettingsFile does. Never throws.
SettingsReading ParseSettings(std::string_view text);

}  // namespace kestrova
