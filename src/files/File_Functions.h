// The program's files: where they live, the session log and the settings file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrova {

// --- Program folder --------------------------------------------------------

// The folder that holds the program's files, ending in the path separator:
// the executable's folder, or the per-user data folder (created when needed)
// when the executable's folder is not writable.
std::string AppFolder();

// AppFolder() + "Kestrova.log" and AppFolder() + "Kestrova.ini".
std::string LogPath();
std::string SettingsPath();

// --- Session log -----------------------------------------------------------

// Writes the current boot's record, or rewrites the last record when it
// belongs to the same boot. Every failure is trapped; nothing is reported.
void subWriteLog();

// Opens the log in the system's text viewer; the viewer's process id, or 0.
int64_t ViewLog();

// Deletes the log; every failure is ignored.
void subClearLog();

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

SettingsReading ReadSettingsFile(const std::string& path);

// Replaces the file with the nine lines; false, leaving the old file, on failure.
bool WriteSettingsFile(const std::string& path, const SettingsValues& values);

}  // namespace kestrova
