// What the core asks of the file system, by the system's own calls: one
// implementation each in posix/ and win32/. On Windows paths come in the
// ANSI code page and go through the same long-path form as the writers'
// (win32_paths.h), so a path of any length is read where it was written.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrova::file_calls {

// As the Platform members of the same names.
PathType TypeOfPath(const std::string& path);
bool MakeFolder(const std::string& path);
bool CanCreateFileIn(const std::string& folder);
bool CanOpenForUpdate(const std::string& path);
bool RemoveFile(const std::string& path);
std::unique_ptr<ReadableFile> OpenForReading(const std::string& path);

}  // namespace kestrova::file_calls

namespace kestrova {

// A system's platform, its file members answered by the calls above.
class PlatformWithFileCalls : public Platform {
 public:
  PathType TypeOfPath(const std::string& path) override { return file_calls::TypeOfPath(path); }
  bool MakeFolder(const std::string& path) override { return file_calls::MakeFolder(path); }
  bool CanCreateFileIn(const std::string& folder) override {
    return file_calls::CanCreateFileIn(folder);
  }
  bool CanOpenForUpdate(const std::string& path) override {
    return file_calls::CanOpenForUpdate(path);
  }
  bool RemoveFile(const std::string& path) override { return file_calls::RemoveFile(path); }
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) override {
    return file_calls::OpenForReading(path);
  }
};

}  // namespace kestrova
