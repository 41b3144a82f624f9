#include "platform/win32/win32_files.h"

#include <windows.h>

#include <string>

namespace kestrova::win32 {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

bool WriteAllAt(HANDLE file, std::string_view data, uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
  while (!data.empty()) {
    DWORD written = 0;
    const DWORD chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
    if (!WriteFile(file, data.data(), chunk, &written, nullptr) || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

bool ReadAll(HANDLE file, std::string& text) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return false;
  text.assign(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < text.size()) {
    DWORD got = 0;
    const size_t rest = text.size() - done;
    const DWORD chunk = rest > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest);
    if (!ReadFile(file, text.data() + done, chunk, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

// The file a symbolic link finally names, or `path` itself when it is no
// link or does not exist yet.
std::wstring FinalTarget(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  Handle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) return path;
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file.get(), final_path.data(),
                                           static_cast<DWORD>(final_path.size()), 0);
  if (length >= final_path.size()) {
    final_path.resize(length + 1);
    length = GetFinalPathNameByHandleW(file.get(), final_path.data(),
                                       static_cast<DWORD>(final_path.size()), 0);
  }
  if (length == 0 || length >= final_path.size()) return path;
  final_path.resize(length);
  return final_path;
}

// For a writable file in a folder that takes no new files: the file is
// rewritten from its first changed byte.
bool RewriteInPlace(const std::wstring& path, std::string_view contents) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string old;
  if (!file.valid() || !ReadAll(file.get(), old)) return false;
  size_t same = 0;
  while (same < old.size() && same < contents.size() && old[same] == contents[same]) ++same;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(contents.size());
  return WriteAllAt(file.get(), contents.substr(same), same) &&
         SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()) &&
         FlushFileBuffers(file.get()) && file.Close();
}

}  // namespace

bool ReplaceWholeFile(const std::wstring& path, std::string_view contents) {
  // A link stays a link: the file it names is the one replaced.
  const std::wstring target = FinalTarget(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    // A read-only file stays as it is, as an append to it would fail.
    return false;
  }
  const std::wstring temporary = target + L".tmp";
  Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    // Refused in a folder that takes no new files; something else by the
    // temporary file's name is a failure of its own.
    const bool refused = GetLastError() == ERROR_ACCESS_DENIED &&
                         GetFileAttributesW(temporary.c_str()) == INVALID_FILE_ATTRIBUTES;
    return exists && refused && RewriteInPlace(target, contents);
  }
  bool ok = WriteAllAt(file.get(), contents, 0) && FlushFileBuffers(file.get());
  ok = file.Close() && ok;
  // The replacement keeps the old file's attributes (hidden, archive, ...).
  if (ok && exists) SetFileAttributesW(temporary.c_str(), attributes);
  // Write-through returns only when the move itself is on disk.
  ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

bool OverwriteFileAt(const std::wstring& path, uint64_t offset, std::string_view bytes) {
  // A read-only file stays as it is, whoever asks.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file.valid() || !GetFileSizeEx(file.get(), &size) ||
      static_cast<uint64_t>(size.QuadPart) < offset + bytes.size()) {
    return false;
  }
  return WriteAllAt(file.get(), bytes, offset) && FlushFileBuffers(file.get()) && file.Close();
}

}  // namespace kestrova::win32
