// The session log: one line per boot, #start#,#last seen#,"uptime".
//
// The last line is found by its line ends, so records of any length (a
// midnight time, 100 days and more) are read and rewritten whole. Every write
// builds the complete new log and hands it to ReplaceFile, so a crash or a
// power cut at any moment leaves every earlier record intact and the current
// boot's record either old or new.

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "clock/Time_Functions.h"
#include "core/values.h"
#include "files/File_Functions.h"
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

}  // namespace

bool SameSession(DateTime previous, DateTime start) {
  return std::abs(previous - start) < kSameSessionDays;
}

size_t LastLineStart(std::string_view log) {
  const size_t last_mark = log.find_last_not_of(" \t\r\n");
  if (last_mark == std::string_view::npos) return std::string_view::npos;
  const size_t line_end = log.find_last_of("\r\n", last_mark);
  return line_end == std::string_view::npos ? 0 : line_end + 1;
}

std::optional<DateTime> LastRecordStart(std::string_view log) {
  const size_t start = LastLineStart(log);
  if (start == std::string_view::npos) return std::nullopt;
  try {
    FieldReader reader(log.substr(start));
    return reader.ReadDateTime();
  } catch (const ConversionError&) {
    return std::nullopt;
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

std::string LogWithRecord(std::string_view log, DateTime start, std::string_view record) {
  std::string result;
  const std::optional<DateTime> previous = LastRecordStart(log);
  if (previous && SameSession(*previous, start)) {
    // The same boot: its line, and only its line, is replaced.
    const size_t last_line = LastLineStart(log);
    result.reserve(last_line + record.size());
    result.append(log.substr(0, last_line));
  } else {
    result.reserve(log.size() + 2 + record.size());
    result.append(log);
    // A log cut off mid-line is ended first, so no two records share a line.
    if (!log.empty() && !EndsInLineEnd(log)) result += "\r\n";
  }
  result.append(record);
  return result;
}

void subWriteLog() {
  try {
    const DateTime start = WindowsStarted();
    const std::string path = LogPath();
    std::string log;
    // A log that is there but cannot be read must not be replaced by one
    // holding only this record.
    if (ReadWholeFile(path, log) == FileRead::kFailed) return;
    const std::string uptime = UpTimeText();
    const std::string record = SessionRecordText(start, Now(), uptime);
    CurrentPlatform().ReplaceFile(path, LogWithRecord(log, start, record));
  } catch (...) {
    // A record may be missing; the log as it was stands.
  }
}

DateTime LastLoggedStart() {
  try {
    std::string log;
    if (ReadWholeFile(LogPath(), log) != FileRead::kRead) return 0;
    if (log.empty()) return Now();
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
    std::error_code error;
    // Only the log file itself; never a folder someone gave its name.
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  } catch (...) {
  }
}

}  // namespace kestrova
