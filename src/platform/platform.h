// System services behind one small interface, so the core and the windows
// never call the operating system directly and tests can replace any of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A local calendar date and time of day, whole seconds.
struct CivilTime {
  int year = 1899;
  int month = 12;  // 1..12
  int day = 30;    // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59

  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// What a claim to be the one running copy found.
enum class ClaimResult {
  kClaimed,      // this process holds it
  kRunning,      // another copy holds it: this one ends
  kCannotTrust,  // this process holds its user's claim but may not write the files
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Milliseconds since the system started, suspend included. 64 bits: never wraps.
  virtual int64_t TickMilliseconds() = 0;

  // What tells this boot of the system from every other, as the system keeps
  // it: the same for every process of one boot whatever the clock does, and
  // different after a restart. Empty when the system keeps none.
  virtual std::string BootIdentity() = 0;

  // The present local date and time, whole seconds.
  virtual CivilTime LocalNow() = 0;

  // The system clock's instant: milliseconds since 1970-01-01 00:00:00 UTC.
  virtual int64_t UnixMilliseconds() = 0;

  // The local date and time at an instant (seconds since 1970 UTC), under the
  // time-zone rules in force at that instant.
  virtual CivilTime LocalTimeAt(int64_t unix_seconds) = 0;

  // `time` rendered in the user's short date format and long time format.
  virtual std::string FormatShortDate(const CivilTime& time) = 0;
  virtual std::string FormatLongTime(const CivilTime& time) = 0;

  // The folder holding the running executable, ending in the path separator.
  virtual std::string ExecutableFolder() = 0;

  // The per-user data folders this program may use, best first (none may
  // exist yet), each ending in the path separator. Empty when the system has
  // none.
  virtual std::vector<std::string> UserDataFolders() = 0;

  // Replaces the file at `path` with `contents` so that, whatever happens
  // (a crash, a power cut), the file holds either its old or its new
  // contents: a temporary file beside it is written, flushed to disk and
  // renamed over it. A symbolic link stays a link: its target is replaced.
  // The replacement keeps the permissions of the file it replaces. A file
  // the user may not write is not replaced. Where the folder cannot take a
  // temporary file but the file itself can be written, the file is
  // rewritten in place from its first changed byte. Returns false, leaving
  // the old file as it was, on failure.
  virtual bool ReplaceFile(const std::string& path, std::string_view contents) = 0;

  // Writes `bytes` over the existing file's bytes at `offset`, in place,
  // and returns once they are on disk. The file must exist and already
  // reach past them: it neither grows nor shrinks. False, having written
  // nothing, otherwise.
  virtual bool OverwriteFileAt(const std::string& path, uint64_t offset,
                               std::string_view bytes) = 0;

  // Writes `bytes` at `offset` of the existing file, which then ends right
  // after them (it grows, or is cut after the write), and returns once they
  // and the size are on disk. `offset` may be the file's size: an append.
  // Room is reserved first where the system can, so a full disk fails
  // before any byte changes; an append that fails half way is cut back.
  // A crash may leave any prefix of `bytes` written. False when the file is
  // missing, shorter than `offset` or may not be written.
  virtual bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) = 0;

  // True for an ordinary file, as a folder listing of normal files finds it:
  // not a folder or device, and on Windows not marked hidden or system.
  // False when the path does not exist or cannot be examined.
  virtual bool IsNormalFile(const std::string& path) = 0;

  // Starts the system's text viewer on `path`, passed as one argument with
  // no shell in between. Returns the started process's id, or 0 on failure.
  virtual int64_t StartTextViewer(const std::string& path) = 0;

  // Hands a web address or a document to the desktop's opener. Returns a
  // value above 32 when the opener was started, 32 or less when not.
  virtual int32_t OpenLocation(const std::string& target) = 0;

  // Claims the right to be the only running copy, for this user and for
  // the program files in `data_folder`, whatever the environment says; held
  // until the process ends (the system releases it on any exit). Only a
  // process that may write the files can hold it, whoever made what it is
  // held through. kRunning only when another copy holds it; kCannotTrust
  // when this process may write the files but cannot take or trust the lock
  // every writer of them must take: it must then write none of them. Where
  // no lock at all can be had, nothing of ours can be written either, and
  // the claim is granted.
  virtual ClaimResult ClaimSingleInstance(const std::string& data_folder) = 0;

  // Asks the copy that holds this user's claim to show its Options window,
  // raised and active: the way back to a program whose display may be
  // hidden. False when no copy of this user's could be reached.
  virtual bool AskRunningCopyToShow() = 0;

  // Starts this program with the user's desktop session from now on (`on`),
  // or no longer; the entry names the executable's full path. False when the
  // entry could not be written or removed.
  virtual bool SetStartWithDesktop(bool on) = 0;

  // Milliseconds since the system started, suspend and hibernation left
  // out: TickMilliseconds() less this is the time the boot spent asleep.
  // Where the system cannot tell, the tick count (no sleep known).
  virtual int64_t AwakeMilliseconds() { return TickMilliseconds(); }

  // The running kernel's release (Linux) or the system's version and build
  // (Windows), as the system names it; empty when it cannot be told.
  virtual std::string KernelRelease() { return {}; }

  // True when the system as a whole is going down (a shut-down or restart
  // someone asked for), not merely this program or the user's session.
  // Asked once, as the program ends on a signal.
  virtual bool SystemIsShuttingDown() { return false; }

  // While the system goes down, what it goes down for as the system names
  // it ("reboot", "poweroff", ...); empty when it names nothing.
  virtual std::string ShutdownReason() { return {}; }
};

// The platform in use: the real one for this system unless a test set another.
Platform& CurrentPlatform();

// Makes `platform` current until called again; nullptr restores the real one.
// The caller keeps ownership.
void SetPlatformForTesting(Platform* platform);

// Forwards every call to another platform; tests override only what they fake.
class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform& target) : target_(target) {}

  int64_t TickMilliseconds() override { return target_.TickMilliseconds(); }
  std::string BootIdentity() override { return target_.BootIdentity(); }
  CivilTime LocalNow() override { return target_.LocalNow(); }
  int64_t UnixMilliseconds() override { return target_.UnixMilliseconds(); }
  CivilTime LocalTimeAt(int64_t unix_seconds) override { return target_.LocalTimeAt(unix_seconds); }
  std::string FormatShortDate(const CivilTime& time) override {
    return target_.FormatShortDate(time);
  }
  std::string FormatLongTime(const CivilTime& time) override {
    return target_.FormatLongTime(time);
  }
  std::string ExecutableFolder() override { return target_.ExecutableFolder(); }
  std::vector<std::string> UserDataFolders() override { return target_.UserDataFolders(); }
  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    return target_.ReplaceFile(path, contents);
  }
  bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return target_.OverwriteFileAt(path, offset, bytes);
  }
  bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return target_.WriteFileTail(path, offset, bytes);
  }
  bool IsNormalFile(const std::string& path) override { return target_.IsNormalFile(path); }
  int64_t StartTextViewer(const std::string& path) override {
    return target_.StartTextViewer(path);
  }
  int32_t OpenLocation(const std::string& target) override { return target_.OpenLocation(target); }
  ClaimResult ClaimSingleInstance(const std::string& data_folder) override {
    return target_.ClaimSingleInstance(data_folder);
  }
  bool AskRunningCopyToShow() override { return target_.AskRunningCopyToShow(); }
  bool SetStartWithDesktop(bool on) override { return target_.SetStartWithDesktop(on); }
  int64_t AwakeMilliseconds() override { return target_.AwakeMilliseconds(); }
  std::string KernelRelease() override { return target_.KernelRelease(); }
  bool SystemIsShuttingDown() override { return target_.SystemIsShuttingDown(); }
  std::string ShutdownReason() override { return target_.ShutdownReason(); }

 protected:
  Platform& target_;
};

// From now on the program's files are only read: the current platform's
// ReplaceFile, OverwriteFileAt and WriteFileTail fail, writing nothing, and no file of
// ours is removed. For a copy that cannot trust its claim.
void StopWritingFiles();
bool FilesAreReadOnly();
void ResumeWritingFilesForTesting();

// The real platform of this system; one per process.
Platform& SystemPlatform();

}  // namespace kestrova
