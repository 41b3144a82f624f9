// The boots a Windows System event log recorded: the kernel's start and
// shut-down events and the event log service's own, read from any source of
// events, so the rules are tested with a fake one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boots/boot_history.h"

namespace kestrova {

// One event of the System log, as far as boots are concerned.
struct SystemEvent {
  uint16_t id = 0;     // the event's number, without its severity bits
  std::string source;  // the provider's name, such as "EventLog"
  int64_t time = 0;    // when it was generated, seconds since 1970 UTC
};

// The System log's events, oldest first; the real log implements it with
// the event log API.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // The next event into `event`; false when there are no more.
  virtual bool Next(SystemEvent& event) = 0;
};

// Boots from the events: each starts at the kernel's start event
// (Kernel-General 12), or where there is none, at the event log service's
// start (EventLog 6005, or 6008, which follows an unexpected shut-down); a
// service start within minutes of a kernel start is the same boot. A boot
// was last seen at its latest event before the next boot: normally its
// shut-down (Kernel-General 13, EventLog 6006).
std::vector<Boot> BootsFromEvents(EventSource& events);

}  // namespace kestrova
