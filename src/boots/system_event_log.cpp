#include "boots/system_event_log.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace kestrova {
namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
  }
  return utf8;
}

// The terminated wide string at `at`, or what of it lies before `end`.
std::wstring WideText(const unsigned char* bytes, size_t at, size_t end) {
  std::wstring text;
  for (; at + sizeof(wchar_t) <= end; at += sizeof(wchar_t)) {
    wchar_t c;
    std::memcpy(&c, bytes + at, sizeof c);
    if (c == 0) break;
    text += c;
  }
  return text;
}

}  // namespace

SystemEventLog::SystemEventLog() : buffer_(64 * 1024) {
  handle_ = OpenEventLogW(nullptr, L"System");
  if (!handle_) error_ = GetLastError();
}

SystemEventLog::~SystemEventLog() {
  if (handle_) CloseEventLog(handle_);
}

bool SystemEventLog::ReadMore() {
  offset_ = filled_ = 0;
  if (!handle_) return false;
  for (;;) {
    DWORD read = 0;
    DWORD needed = 0;
    if (ReadEventLogW(handle_, EVENTLOG_SEQUENTIAL_READ | EVENTLOG_FORWARDS_READ, 0, buffer_.data(),
                      static_cast<DWORD>(buffer_.size()), &read, &needed)) {
      filled_ = read;
      return read > 0;
    }
    const DWORD error = GetLastError();
    // One record larger than the buffer: grow it and read that record again.
    if (error == ERROR_INSUFFICIENT_BUFFER && needed > buffer_.size()) {
      buffer_.resize(needed);
      continue;
    }
    if (error != ERROR_HANDLE_EOF) error_ = error;
    return false;
  }
}

bool SystemEventLog::Next(SystemEvent& event) {
  if (offset_ >= filled_ && !ReadMore()) return false;
  const size_t length = ReadEventRecord(buffer_.data() + offset_, filled_ - offset_, event);
  if (length == 0) return false;
  offset_ += length;
  return true;
}

size_t ReadEventRecord(const unsigned char* bytes, size_t size, SystemEvent& event) {
  EVENTLOGRECORD record;
  if (size < sizeof record) return 0;
  std::memcpy(&record, bytes, sizeof record);
  if (record.Length < sizeof record || record.Length > size) return 0;

  // The provider's name follows the fixed part, as a terminated wide string.
  event.source = Utf8(WideText(bytes, sizeof record, record.Length));
  // The insertion strings: terminated wide strings, one after another.
  // They end before the copy of the record's length that closes it.
  event.strings.clear();
  const size_t strings_end = record.Length - sizeof(DWORD);
  size_t at = record.StringOffset;
  for (DWORD n = 0; n < record.NumStrings && at < strings_end; ++n) {
    const std::wstring text = WideText(bytes, at, strings_end);
    at += (text.size() + 1) * sizeof(wchar_t);
    event.strings.push_back(Utf8(text));
  }
  event.id = static_cast<uint16_t>(record.EventID & 0xFFFF);
  event.time = record.TimeGenerated;
  return record.Length;
}

}  // namespace kestrova
