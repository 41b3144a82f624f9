// A platform whose clock, tick counter, formats, folders and outside
// programs are under the test's control. Files are real: ReplaceFile and
// IsNormalFile reach the system unless told to fail.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "platform/platform.h"

namespace kestrova {

class FakePlatform : public PlatformWrapper {
 public:
  struct PowerCut {};

  // How dates and times are written. kIso: 2024-03-10 and 09:05:00.
  // kDayFirst: 10/3/2024 and 09.05.00, every field in another place than
  // the stored form has it, so the text tells which moment was formatted.
  enum class Formats { kIso, kDayFirst };

  FakePlatform() : PlatformWrapper(SystemPlatform()) {}

  int64_t TickMilliseconds() override { return tick_ms; }
  std::string BootIdentity() override { return boot_identity; }
  // Awake as long as up (no sleep) unless a test says otherwise.
  int64_t AwakeMilliseconds() override { return awake_ms.value_or(tick_ms); }
  std::string KernelRelease() override { return kernel; }
  bool SystemIsShuttingDown() override { return shutting_down; }
  CivilTime LocalNow() override { return now; }

  // The clock's instant: the one SetUnixNow set, else `now` read as UTC.
  int64_t UnixMilliseconds() override {
    if (unix_ms) return *unix_ms;
    return std::llround((ToDateTime(now) - kUnixEpoch) * 86400) * 1000;
  }
  CivilTime LocalTimeAt(int64_t unix_seconds) override {
    const int64_t local = unix_seconds + (utc_offset ? utc_offset(unix_seconds) : 0);
    return ToCivilTime(kUnixEpoch + static_cast<double>(local) / 86400);
  }

  // Sets the clock's instant, and the local time to match it in the zone.
  void SetUnixNow(int64_t milliseconds) {
    unix_ms = milliseconds;
    const int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
    now = LocalTimeAt(seconds);
  }

  std::string FormatShortDate(const CivilTime& t) override {
    char text[32];
    if (formats == Formats::kDayFirst) {
      std::snprintf(text, sizeof text, "%d/%d/%04d", t.day, t.month, t.year);
    } else {
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    }
    return text;
  }
  std::string FormatLongTime(const CivilTime& t) override {
    const char separator = formats == Formats::kDayFirst ? '.' : ':';
    char text[32];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%02d", t.hour, separator, t.minute, separator,
                  t.second);
    return text;
  }

  std::string ExecutableFolder() override { return executable_folder; }
  using Folders = std::vector<std::string>;
  // `user_data_folders` when set, else `user_data_folder` alone.
  Folders UserDataFolders() override {
    if (user_data_folders) return *user_data_folders;
    if (user_data_folder.empty()) return {};
    return {user_data_folder};
  }

  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    ++replace_calls;
    replaced_paths.push_back(path);
    if (fail_replace || powered_off) return false;
    // Atomic: a crash in it leaves the old file.
    if (CrashesNow()) throw PowerCut{};
    return target_.ReplaceFile(path, contents);
  }

  bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) override {
    ++overwrite_calls;
    overwritten_paths.emplace_back(path);
    if (powered_off) return false;
    if (CrashesNow()) {
      // Whole sectors land: the bytes before the last boundary within reach.
      constexpr uint64_t kSector = 512;
      const uint64_t reach = (offset + crash_keeps) / kSector * kSector;
      const uint64_t kept = reach <= offset ? 0 : std::min<uint64_t>(reach - offset, bytes.size());
      target_.OverwriteFileAt(path, offset, bytes.substr(0, kept));
      throw PowerCut{};
    }
    if (power_cut_at_sector_boundary) {
      // The disk keeps what lies before the first sector boundary the write
      // crosses; then the power is gone: the program runs no further (the
      // exception ends the write) and nothing more is written.
      constexpr uint64_t kSector = 512;
      const uint64_t boundary = (offset / kSector + 1) * kSector;
      if (offset + bytes.size() > boundary) {
        target_.OverwriteFileAt(path, offset, bytes.substr(0, boundary - offset));
        powered_off = true;
        throw PowerCut{};
      }
    }
    return target_.OverwriteFileAt(path, offset, bytes);
  }

  bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) override {
    tail_written_paths.emplace_back(path);
    if (powered_off || fail_tail_write) return false;
    if (CrashesNow()) {
      // What landed of an append or a tail write: its first bytes; the file
      // is not cut yet.
      const std::string_view kept = bytes.substr(0, std::min(crash_keeps, bytes.size()));
      const uint64_t size = std::filesystem::file_size(path);
      if (offset + kept.size() > size) {
        target_.WriteFileTail(path, offset, kept);
      } else {
        target_.OverwriteFileAt(path, offset, kept);
      }
      throw PowerCut{};
    }
    return target_.WriteFileTail(path, offset, bytes);
  }

  int64_t StartTextViewer(const std::string& path) override {
    viewed.push_back(path);
    return viewer_result;
  }
  int32_t OpenLocation(const std::string& target) override {
    opened.push_back(target);
    return open_result;
  }
  ClaimResult ClaimSingleInstance(const std::string& data_folder) override {
    claimed_folders.push_back(data_folder);
    if (!claim_single_instance) return ClaimResult::kRunning;
    return claim_trusted ? ClaimResult::kClaimed : ClaimResult::kCannotTrust;
  }
  bool AskRunningCopyToShow() override {
    ++asked_to_show;
    return running_copy_reached;
  }

  // 1970-01-01 as a DateTime.
  static constexpr double kUnixEpoch = 25569;

  // A crash during the write that is the `crash_at_write`th (from 0) of
  // ReplaceFile, OverwriteFileAt and WriteFileTail calls together: of an
  // append or tail write the first `crash_keeps` bytes land, of an in-place
  // write the whole sectors among them, of a replace nothing; then the
  // power is gone (powered_off). -1: none.
  bool CrashesNow() {
    if (crash_at_write < 0 || writes++ != crash_at_write) return false;
    powered_off = true;
    return true;
  }
  int crash_at_write = -1;
  size_t crash_keeps = 0;
  int writes = 0;  // file writes asked for so far

  int64_t tick_ms = 0;
  std::string boot_identity;  // none, unless a test names one
  std::optional<int64_t> awake_ms;
  std::string kernel;
  bool shutting_down = false;
  CivilTime now{2024, 3, 10, 12, 0, 0};
  std::optional<int64_t> unix_ms;  // set by SetUnixNow
  // The zone: seconds east of UTC in force at an instant; null is UTC.
  std::function<int64_t(int64_t unix_seconds)> utc_offset;
  Formats formats = Formats::kIso;
  std::string executable_folder;  // both end in the separator when set
  std::string user_data_folder;
  std::optional<Folders> user_data_folders;
  bool fail_replace = false;  // ReplaceFile fails, leaving the file as it was
  // A power cut tears the first in-place write across a sector boundary,
  // after which every write fails (powered_off) until a test turns it on.
  bool power_cut_at_sector_boundary = false;
  bool powered_off = false;
  int replace_calls = 0;
  int overwrite_calls = 0;                      // in-place writes asked for
  std::vector<std::string> replaced_paths;      // each path ReplaceFile was asked for
  std::vector<std::string> overwritten_paths;   // each path OverwriteFileAt was asked for
  std::vector<std::string> tail_written_paths;  // each path WriteFileTail was asked for
  bool fail_tail_write = false;                 // WriteFileTail fails, writing nothing
  std::vector<std::string> viewed;              // each path handed to the text viewer
  int64_t viewer_result = 4242;                 // a process id; 0 is a failure
  std::vector<std::string> opened;              // each target handed to the opener
  int32_t open_result = 42;                     // above 32: the opener started
  bool claim_single_instance = true;
  bool claim_trusted = true;  // else this user may write the files but not take their lock
  int asked_to_show = 0;
  bool running_copy_reached = true;
  std::vector<std::string> claimed_folders;  // each folder a claim named
};

}  // namespace kestrova
