// The platform on Windows.
#include "platform/platform.h"
// Before <windows.h>, whose ReplaceFile macro would rename our method.
#include <windows.h>
// These build on <windows.h>.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_calls.h"
#include "platform/win32/ansi_text.h"
#include "platform/win32/other_start.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_paths.h"
#include "version.h"

// Ours is the method of Platform, not the system call.
#undef ReplaceFile

#if _WIN32_WINNT < 0x0602
// Windows 7 has it, but the headers declare it only for Windows 8 and later.
extern "C" WINBASEAPI BOOL WINAPI SystemTimeToTzSpecificLocalTimeEx(
    const DYNAMIC_TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* universal, SYSTEMTIME* local);
#endif

namespace kestrova {
namespace {

// Paths and texts cross the interface in the ANSI code page, as the files and
// captions are ANSI text; the wide calls get them converted, and the file
// calls get paths in the form the file layer uses.
using win32::FilePath;
using win32::Narrow;
using win32::Widen;

// A folder as ANSI text. A name with characters the code page lacks would
// come out with "?" in it and name nothing, so such a folder is given by its
// short (8.3) name, which is plain ASCII, where the volume keeps short names.
std::string NarrowFolder(const std::wstring& folder) {
  bool lossless = true;
  std::string text = Narrow(folder, &lossless);
  if (lossless) return text;
  std::wstring short_name(folder.size() + 1, L'\0');
  DWORD length =
      GetShortPathNameW(folder.c_str(), short_name.data(), static_cast<DWORD>(short_name.size()));
  if (length == 0 || length >= short_name.size()) return text;
  short_name.resize(length);
  std::string short_text = Narrow(short_name, &lossless);
  return lossless ? short_text : text;
}

std::wstring WithSeparator(std::wstring folder) {
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
  return folder;
}

SYSTEMTIME ToSystemTime(const CivilTime& time) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(time.year);
  st.wMonth = static_cast<WORD>(time.month);
  st.wDay = static_cast<WORD>(time.day);
  st.wHour = static_cast<WORD>(time.hour);
  st.wMinute = static_cast<WORD>(time.minute);
  st.wSecond = static_cast<WORD>(time.second);
  return st;  // The formatters work out the weekday themselves.
}

// FILETIME counts 100 ns steps from 1601; the Unix epoch is this many steps later.
constexpr int64_t kUnixEpochTicks = 116444736000000000;

int64_t FileTimeTicks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                              time.dwLowDateTime);
}

// Holds the named mutex for the life of the process. False when another
// process holds it, or when it cannot be had (another user's, no rights).
bool ClaimName(const std::wstring& name) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return false;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  return true;  // The handle stays open, holding the name, for the process's life.
}

// A name for a folder that any spelling of it shares: the full path,
// without its final separator, in upper case, hashed (FNV-1a) to fit a name.
std::wstring FolderKey(const std::wstring& folder) {
  wchar_t full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(folder.c_str(), MAX_PATH * 4, full, nullptr);
  std::wstring path = length > 0 && length < MAX_PATH * 4 ? std::wstring(full, length) : folder;
  while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : path) {
    hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
  }
  wchar_t text[17];
  swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return text;
}

class Win32Platform final : public PlatformWithFileCalls {
 public:
  int64_t TickMilliseconds() override { return static_cast<int64_t>(GetTickCount64()); }

  // The interrupt time without the time spent asleep or hibernated, in
  // 100-nanosecond units; the tick count above includes it.
  int64_t AwakeMilliseconds() override {
    ULONGLONG unbiased = 0;
    if (!QueryUnbiasedInterruptTime(&unbiased)) return TickMilliseconds();
    return static_cast<int64_t>(unbiased / 10000);
  }

  // "10.0.19045": the version and build as the kernel reports them (the
  // compatibility layer would report an older version to this program).
  std::string KernelRelease() override {
    struct VersionInfo {
      ULONG size;
      ULONG major;
      ULONG minor;
      ULONG build;
      ULONG platform;
      WCHAR service_pack[128];
    };
    using GetVersionCall = LONG(WINAPI*)(VersionInfo*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return {};
    const auto get_version = reinterpret_cast<GetVersionCall>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    VersionInfo info{};
    info.size = sizeof info;
    if (get_version == nullptr || get_version(&info) != 0) return {};
    return std::to_string(info.major) + '.' + std::to_string(info.minor) + '.' +
           std::to_string(info.build);
  }

  // The boot sequence number the system counts up at every boot and keeps
  // in the registry; the clock never moves it. Missing on old systems and
  // under emulation: then there is none.
  std::string BootIdentity() override {
    DWORD boot_id = 0;
    DWORD size = sizeof boot_id;
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management\\"
                     L"PrefetchParameters",
                     L"BootId", RRF_RT_REG_DWORD, nullptr, &boot_id, &size) != ERROR_SUCCESS) {
      return {};
    }
    return std::to_string(boot_id);
  }

  CivilTime LocalNow() override {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return CivilTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  }

  int64_t UnixMilliseconds() override {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (FileTimeTicks(now) - kUnixEpochTicks) / 10000;
  }

  CivilTime LocalTimeAt(int64_t unix_seconds) override {
    const uint64_t ticks = static_cast<uint64_t>(unix_seconds * 10000000 + kUnixEpochTicks);
    FILETIME instant{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc, local;
    // The zone's rules for that year, daylight saving included.
    if (!FileTimeToSystemTime(&instant, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
      return LocalNow();
    }
    return CivilTime{local.wYear, local.wMonth,  local.wDay,
                     local.wHour, local.wMinute, local.wSecond};
  }

  std::string FormatShortDate(const CivilTime& time) override {
    SYSTEMTIME st = ToSystemTime(time);
    wchar_t buffer[128];
    int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer,
                                 static_cast<int>(std::size(buffer)), nullptr);
    // The length counts the terminating null, which is no part of the text.
    return length > 0 ? Narrow(std::wstring_view(buffer, static_cast<size_t>(length) - 1)) : "";
  }

  std::string FormatLongTime(const CivilTime& time) override {
    SYSTEMTIME st = ToSystemTime(time);
    wchar_t buffer[128];
    int length = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, buffer,
                                 static_cast<int>(std::size(buffer)));
    return length > 0 ? Narrow(std::wstring_view(buffer, static_cast<size_t>(length) - 1)) : "";
  }

  std::string ExecutableFolder() override {
    const std::wstring path = win32::ExecutablePath();
    // Keeping the separator keeps a drive root like D:\ to one backslash.
    size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return ".\\";
    return NarrowFolder(path.substr(0, separator + 1));
  }

  std::vector<std::string> UserDataFolders() override {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::wstring& base) {
      if (base.empty()) return;
      std::string folder = NarrowFolder(WithSeparator(base)) + kAppTitle + "\\";
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(std::move(folder));
      }
    };
    PWSTR known = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &known))) add(known);
    CoTaskMemFree(known);
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
    if (length > 0 && length < MAX_PATH) add(std::wstring(buffer, length));
    return folders;
  }

  bool ReplaceFile(const std::string& path, std::string_view contents) override {
    return win32::ReplaceWholeFile(FilePath(path), contents);
  }

  bool OverwriteFileAt(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return win32::OverwriteFileAt(FilePath(path), offset, bytes);
  }

  bool WriteFileTail(const std::string& path, uint64_t offset, std::string_view bytes) override {
    return win32::WriteFileTail(FilePath(path), offset, bytes);
  }

  bool IsNormalFile(const std::string& path) override {
    const DWORD attributes = GetFileAttributesW(FilePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    constexpr DWORD kNotNormal = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
    return (attributes & kNotNormal) == 0;
  }

  int64_t StartTextViewer(const std::string& path) override {
    // The viewer is named by its full path in the system folder, so no
    // notepad.exe lying in the program's or the current folder runs instead.
    // The log's path is quoted, so blanks keep it one argument; no shell reads it.
    wchar_t system_folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(system_folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 0;
    const std::wstring viewer = std::wstring(system_folder, length) + L"\\notepad.exe";
    std::wstring command = L"\"" + viewer + L"\" \"" + Widen(path) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(viewer.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
      return 0;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
  }

  int32_t OpenLocation(const std::string& target) override {
    // Some shell handlers are COM objects and need COM on the calling thread.
    static const HRESULT com =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)com;
    std::string folder(MAX_PATH, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
      folder.resize(length);
      length = GetCurrentDirectoryA(length, folder.data());
    }
    folder.resize(length <= folder.size() ? length : 0);
    HINSTANCE result = ShellExecuteA(nullptr, nullptr, target.c_str(), "2",
                                     folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(result));
  }

  ClaimResult ClaimSingleInstance(const std::string& data_folder) override {
    // One copy per user session: the name is the same whatever the environment says.
    const std::wstring title = Widen(kAppTitle);
    if (!ClaimName(L"Local\\" + title + L".SingleInstance")) return ClaimResult::kRunning;
    // And one writer of the files in the folder, across sessions and users:
    // a lock file there, opened for writing and shared with no one, which
    // only someone who may write there can hold. It goes when the last
    // handle closes, on any exit.
    const std::wstring folder = Widen(data_folder);
    const HANDLE lock = CreateFileW((folder + title + L".lock").c_str(),
                                    GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (lock != INVALID_HANDLE_VALUE) {
      // The handle stays open for the process's life. The one writer of
      // the files may clear what a killed writer left.
      win32::RemoveStaleTemporaries(folder);
      return ClaimResult::kClaimed;
    }
    if (GetLastError() == ERROR_SHARING_VIOLATION) return ClaimResult::kRunning;
    // A folder that takes no new file (writable files in a read-only
    // program folder): a name for the folder instead.
    return ClaimName(L"Global\\" + title + L".Folder." + FolderKey(folder)) ? ClaimResult::kClaimed
                                                                            : ClaimResult::kRunning;
  }

  bool AskRunningCopyToShow() override { return win32::AskRunningCopyToShow(); }

  // A value in the user's Run key naming this executable, quoted so a path
  // with blanks stays one; removing a value that is not there succeeds.
  bool SetStartWithDesktop(bool on) override {
    HKEY run = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &run, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const std::wstring name = Widen(kAppTitle);
    LSTATUS status;
    if (on) {
      const std::wstring path = win32::ExecutablePath();
      const std::wstring command = L"\"" + path + L"\"";
      status = path.empty()
                   ? ERROR_INVALID_DATA
                   : RegSetValueExW(run, name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(command.c_str()),
                                    static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
      status = RegDeleteValueW(run, name.c_str());
      if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    RegCloseKey(run);
    return status == ERROR_SUCCESS;
  }
};

}  // namespace

Platform& SystemPlatform() {
  static Win32Platform platform;
  return platform;
}

}  // namespace kestrova
