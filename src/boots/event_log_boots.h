// The boots a Windows System event log recorded: the kernel's start and
// shut-down events and the event log service's own, read from any source of
// events, so the rules are tested with a fake one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boots/recorded_boots.h"

namespace kestrova {

// One event of the System log, as far as boots are concerned.
struct SystemEvent {
  uint16_t id = 0;                        // the event's number, without its severity bits
  std::string source;                     // the provider's name, such as "EventLog"
  int64_t time = 0;                       // when it was generated, seconds since 1970 UTC
  std::vector<std::string> strings = {};  // its insertion strings, in order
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
//
// What each boot was:
//  - kernel: the system's version and build its kernel start names;
//  - boot type: Kernel-Boot 27 at its start (cold, Fast Startup, resume
//    from hibernation);
//  - sleeps and time asleep: from each sleep (Kernel-Power 42, modern
//    standby 506) to the resume (Kernel-Power 107, 507), or to a Kernel-Boot
//    27 that comes later in the boot: the kernel woke from hibernation, as
//    after a Fast Startup "shut down"; awake is the rest of its span;
//  - ended clean with the kernel's shut-down (Kernel-General 13), unclean
//    when the next boot says it was not (Kernel-Power 41, EventLog 6008,
//    Kernel-Boot 20), else unknown; the reason a User32 1074 gave is kept.
RecordedBoots BootsFromEvents(EventSource& events);

}  // namespace kestrova
