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
  const size_t left = filled_ - offset_;
  EVENTLOGRECORD record;
  if (left < sizeof record) return false;
  std::memcpy(&record, buffer_.data() + offset_, sizeof record);
  if (record.Length < sizeof record || record.Length > left) return false;

  // The provider's name follows the fixed part, as a terminated wide string.
  event.source.clear();
  const unsigned char* name = buffer_.data() + offset_ + sizeof record;
  const size_t name_room = (record.Length - sizeof record) / sizeof(wchar_t);
  for (size_t i = 0; i < name_room; ++i) {
    wchar_t c;
    std::memcpy(&c, name + i * sizeof c, sizeof c);
    if (c == 0) break;
    event.source += c < 0x80 ? static_cast<char>(c) : '?';
  }
  // The insertion strings: terminated wide strings, one after another.
  event.strings.clear();
  const unsigned char* start = buffer_.data() + offset_;
  size_t at = record.StringOffset;
  for (DWORD n = 0; n < record.NumStrings && at < record.Length; ++n) {
    const size_t room = (record.Length - at) / sizeof(wchar_t);
    std::wstring text;
    for (size_t i = 0; i < room; ++i) {
      wchar_t c;
      std::memcpy(&c, start + at + i * sizeof c, sizeof c);
      if (c == 0) break;
      text += c;
    }
    at += (text.size() + 1) * sizeof(wchar_t);
    event.strings.push_back(Utf8(text));
  }
  event.id = static_cast<uint16_t>(record.EventID & 0xFFFF);
  event.time = record.TimeGenerated;
  offset_ += record.Length;
  return true;
}

}  // namespace kestrova
