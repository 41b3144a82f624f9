// The System event log of this computer, read with the event log API that
// every Windows process maps anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "boots/event_log_boots.h"

namespace kestrova {

class SystemEventLog final : public EventSource {
 public:
  SystemEventLog();
  ~SystemEventLog() override;
  SystemEventLog(const SystemEventLog&) = delete;
  SystemEventLog& operator=(const SystemEventLog&) = delete;

  // False when the log could not be opened; `error` is the system's code.
  bool opened() const { return handle_ != nullptr; }
  uint32_t error() const { return error_; }

  bool Next(SystemEvent& event) override;

 private:
  bool ReadMore();

  void* handle_ = nullptr;
  uint32_t error_ = 0;
  std::vector<unsigned char> buffer_;
  size_t offset_ = 0;  // the next record in `buffer_`
  size_t filled_ = 0;  // bytes of `buffer_` the last read filled
};

// One record as the event log API returns them, from the `size` bytes at
// `bytes`, into `event`: its provider's name and insertion strings (UTF-8),
// number and time. The record's length, or 0 when the bytes hold no whole
// record.
size_t ReadEventRecord(const unsigned char* bytes, size_t size, SystemEvent& event);

}  // namespace kestrova
