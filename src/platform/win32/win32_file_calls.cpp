#include <windows.h>

#include <cstdint>

#include "platform/file_calls.h"
#include "platform/probe_name.h"
#include "platform/win32/win32_paths.h"

namespace kestrova::file_calls {
namespace {

using win32::FilePath;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder is named without a separator at its end (but not a drive's
// root, C:\), as the long form of a path wants it.
std::wstring NameOf(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && IsSeparator(name.back()) && name[name.size() - 2] != ':') {
    name.pop_back();
  }
  return FilePath(name);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenExisting(const std::string& path, DWORD access) {
  return CreateFileW(NameOf(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

class Win32ReadableFile final : public ReadableFile {
 public:
  explicit Win32ReadableFile(HANDLE file) : file_(file) {}
  ~Win32ReadableFile() override { CloseHandle(file_); }
  Win32ReadableFile(const Win32ReadableFile&) = delete;
  Win32ReadableFile& operator=(const Win32ReadableFile&) = delete;

  std::optional<uint64_t> Size() override {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size) || size.QuadPart < 0) return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
  }

  bool Seek(uint64_t offset) override {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file_, position, nullptr, FILE_BEGIN) != 0;
  }

  std::optional<size_t> Read(char* data, size_t size) override {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(file_, data, chunk, &got, nullptr)) return std::nullopt;
    return got;
  }

 private:
  const HANDLE file_;
};

}  // namespace

// Opened without asking for access, which tells what the path names and
// follows links, as the calls that use the file later do.
PathType TypeOfPath(const std::string& path) {
  const HANDLE file = CreateFileW(NameOf(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathType::kMissing
                                                                          : PathType::kUnknown;
  }
  PathType type = PathType::kOther;  // a device, a pipe
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    type = !GetFileInformationByHandle(file, &information)           ? PathType::kUnknown
           : information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathType::kFolder
                                                                     : PathType::kFile;
  }
  CloseHandle(file);
  return type;
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(NameOf(path).c_str(), nullptr) != 0;
}

// The probe is deleted by the system when its handle closes, even if this
// process dies first.
bool CanCreateFileIn(const std::string& folder) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const HANDLE file = CreateFileW(
        FilePath(folder + ProbeName(GetCurrentProcessId())).c_str(), GENERIC_WRITE | DELETE, 0,
        nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool CanOpenForUpdate(const std::string& path) {
  const HANDLE file = OpenExisting(path, GENERIC_READ | GENERIC_WRITE);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(NameOf(path).c_str()) != 0; }

std::unique_ptr<ReadableFile> OpenForReading(const std::string& path) {
  const HANDLE file = OpenExisting(path, GENERIC_READ);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32ReadableFile>(file);
}

}  // namespace kestrova::file_calls
