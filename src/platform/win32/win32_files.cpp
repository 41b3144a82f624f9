#include "platform/win32/win32_files.h"

#include <windows.h>

#include <chrono>
#include <cwchar>
#include <random>
#include <string>

#include "version.h"

namespace kestrova::win32 {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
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
// rewritten in place, so that a kill between any two steps, or a full disk,
// leaves it reading as the old records or the new ones (the files change
// only at their tail): the room for the new size is reserved first, without
// changing the file's size or bytes; the whole changed tail is written in
// one call, and where the file shrinks the bytes past the new end are
// overwritten in that call with blanks ending in a line end, so the file
// reads as the new records followed by blank space; it is flushed, and only
// then cut to its new size. A write that fails half way puts the old bytes
// back, which need no new room.
bool RewriteInPlace(const std::wstring& path, std::string_view contents) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string old;
  if (!file.valid() || !ReadAll(file.get(), old)) return false;
  size_t same = 0;
  while (same < old.size() && same < contents.size() && old[same] == contents[same]) ++same;
  if (same == old.size() && same == contents.size()) return file.Close();

  if (contents.size() > old.size()) {
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(contents.size());
    // A file system that cannot reserve still gets the write, undone on failure.
    if (!SetFileInformationByHandle(file.get(), FileAllocationInfo, &room, sizeof room) &&
        GetLastError() != ERROR_NOT_SUPPORTED && GetLastError() != ERROR_INVALID_PARAMETER) {
      return false;
    }
  }
  std::string tail(contents.substr(same));
  if (contents.size() < old.size()) {
    std::string blank(old.size() - contents.size(), ' ');
    blank.back() = '\n';
    tail += blank;
  }
  LARGE_INTEGER end;
  if (!WriteAllAt(file.get(), tail, same) || !FlushFileBuffers(file.get())) {
    end.QuadPart = static_cast<LONGLONG>(old.size());
    if (WriteAllAt(file.get(), std::string_view(old).substr(same), same) &&
        SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN)) {
      SetEndOfFile(file.get());
    }
    return false;
  }
  if (contents.size() < old.size()) {
    end.QuadPart = static_cast<LONGLONG>(contents.size());
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()) ||
        !FlushFileBuffers(file.get())) {
      return false;  // the new records, and blank space after them
    }
  }
  return file.Close();
}

// A name for a temporary file beside `target` that no other process uses:
// this process's id and a random number.
std::wstring TemporaryName(const std::wstring& target) {
  static std::mt19937_64 random{
      std::random_device{}() ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  wchar_t suffix[48];
  swprintf(suffix, 48, L".tmp-%lu-%08llx", static_cast<unsigned long>(GetCurrentProcessId()),
           static_cast<unsigned long long>(random() & 0xffffffffu));
  return target + suffix;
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
  // Created new under a name of its own: nothing of another process's is
  // removed or reused.
  std::wstring temporary;
  HANDLE made = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 8 && made == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = TemporaryName(target);
    made = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  Handle file(made);
  if (!file.valid()) {
    // Refused in a folder that takes no new files.
    const bool refused = GetLastError() == ERROR_ACCESS_DENIED;
    return exists && refused && RewriteInPlace(target, contents);
  }
  bool ok = WriteAllAt(file.get(), contents, 0) && FlushFileBuffers(file.get());
  ok = file.Close() && ok;
  // The replacement keeps the old file's attributes (hidden, archive, ...).
  if (ok && exists) SetFileAttributesW(temporary.c_str(), attributes);
  // Write-through returns only when the move itself is on disk.
  ok = ok && MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileW(temporary.c_str());  // only the file this call made
  return ok;
}

namespace {

// An existing file opened for writing, with its size, for the writes in
// place; invalid when it is missing or read-only (a read-only file stays as
// it is, whoever asks).
Handle OpenForWritingInPlace(const std::wstring& path, uint64_t& size) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) {
    return Handle(INVALID_HANDLE_VALUE);
  }
  Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER length;
  if (!file.valid() || !GetFileSizeEx(file.get(), &length)) return Handle(INVALID_HANDLE_VALUE);
  size = static_cast<uint64_t>(length.QuadPart);
  return file;
}

}  // namespace

bool OverwriteFileAt(const std::wstring& path, uint64_t offset, std::string_view bytes) {
  uint64_t size = 0;
  Handle file = OpenForWritingInPlace(path, size);
  if (!file.valid() || size < offset + bytes.size()) return false;
  return WriteAllAt(file.get(), bytes, offset) && FlushFileBuffers(file.get()) && file.Close();
}

bool WriteFileTail(const std::wstring& path, uint64_t offset, std::string_view bytes) {
  uint64_t old_size = 0;
  Handle file = OpenForWritingInPlace(path, old_size);
  if (!file.valid() || old_size < offset) return false;
  const auto end_at = [&](uint64_t end) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(end);
    return SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) && SetEndOfFile(file.get());
  };
  if (!WriteAllAt(file.get(), bytes, offset)) {
    // An append leaves no part of itself behind.
    if (offset == old_size) end_at(old_size);
    return false;
  }
  if (offset + bytes.size() < old_size && !end_at(offset + bytes.size())) return false;
  return FlushFileBuffers(file.get()) && file.Close();
}

void RemoveStaleTemporaries(const std::wstring& folder) {
  const std::wstring title(kAppTitle, kAppTitle + std::char_traits<char>::length(kAppTitle));
  for (const wchar_t* extension : {L".ini", L".log"}) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + title + extension + L".tmp-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
}

}  // namespace kestrova::win32
