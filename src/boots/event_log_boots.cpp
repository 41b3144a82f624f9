#include "boots/event_log_boots.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace kestrova {
namespace {

constexpr std::string_view kKernelGeneral = "Microsoft-Windows-Kernel-General";
constexpr std::string_view kKernelPower = "Microsoft-Windows-Kernel-Power";
constexpr std::string_view kKernelBoot = "Microsoft-Windows-Kernel-Boot";
constexpr std::string_view kEventLog = "EventLog";
constexpr std::string_view kUser32 = "User32";
constexpr uint16_t kKernelStarted = 12;
constexpr uint16_t kKernelShuttingDown = 13;
constexpr uint16_t kServiceStarted = 6005;
constexpr uint16_t kServiceStopped = 6006;
constexpr uint16_t kPreviousShutdownUnexpected = 6008;
constexpr uint16_t kRebootedWithoutCleanShutdown = 41;
constexpr uint16_t kEnteringSleep = 42;
constexpr uint16_t kResumedFromSleep = 107;
constexpr uint16_t kEnteringStandby = 506;
constexpr uint16_t kExitingStandby = 507;
constexpr uint16_t kLastShutdownStatus = 20;
constexpr uint16_t kBootType = 27;
constexpr uint16_t kShutdownRequested = 1074;

// The event log service starts within a minute or two of the kernel; a
// boot's two start events lie closer together than this.
constexpr int64_t kSameBootWindow = 10 * 60;

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

bool Is(const SystemEvent& event, std::string_view source, uint16_t id) {
  return event.id == id && SameName(event.source, source);
}

std::string_view String(const SystemEvent& event, size_t index) {
  return index < event.strings.size() ? std::string_view(event.strings[index]) : std::string_view();
}

// A number as the log writes it, decimal or "0x" hexadecimal.
std::optional<unsigned> Number(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

BootType TypeOfBoot(const SystemEvent& event) {
  switch (Number(String(event, 0)).value_or(~0u)) {
    case 0:
      return BootType::kCold;
    case 1:
      return BootType::kFastStartup;
    case 2:
      return BootType::kHibernateResume;
    default:
      return BootType::kUnknown;
  }
}

// "10.0.19045.3803" from the kernel's start: major, minor, build and update
// revision are its first strings.
std::string KernelVersion(const SystemEvent& event) {
  std::string version;
  for (size_t i = 0; i < 4 && Number(String(event, i)); ++i) {
    if (i > 0) version += '.';
    version += String(event, i);
  }
  return version;
}

// The reason a shut-down or restart was asked for, with the comment given.
std::string ShutdownReason(const SystemEvent& event) {
  std::string reason(String(event, 2));
  const std::string_view comment = String(event, 5);
  if (!comment.empty()) reason += (reason.empty() ? "" : ": ") + std::string(comment);
  return reason;
}

bool StartsBoot(const SystemEvent& e) {
  return Is(e, kKernelGeneral, kKernelStarted) || Is(e, kEventLog, kServiceStarted);
}

// Events that speak of a boot's start or of the boot before it.
bool DescribesStart(const SystemEvent& e) {
  return Is(e, kKernelBoot, kBootType) || Is(e, kKernelBoot, kLastShutdownStatus) ||
         Is(e, kKernelPower, kRebootedWithoutCleanShutdown) ||
         Is(e, kEventLog, kPreviousShutdownUnexpected);
}

// Puts each event that describes a start and was stamped a moment before
// the start event it goes with after that start, so it is not taken for the
// last event of the boot before.
void StartsFirst(std::vector<SystemEvent>& events) {
  constexpr int64_t kMoment = 60;
  for (size_t i = 0; i < events.size(); ++i) {
    if (!DescribesStart(events[i])) continue;
    size_t start = i + 1;
    while (start < events.size() && events[start].time - events[i].time <= kMoment &&
           !StartsBoot(events[start])) {
      ++start;
    }
    if (start == events.size() || !StartsBoot(events[start]) ||
        events[start].time - events[i].time > kMoment) {
      continue;
    }
    std::rotate(events.begin() + i, events.begin() + i + 1, events.begin() + start + 1);
    --i;  // the event now at i is another
  }
}

struct OpenBoot {
  Boot boot;
  BootFacts facts;
  bool kernel_start = false;
  bool service_start = false;
  bool shut_down = false;
  bool said_unclean = false;                // the next boot said it ended badly
  std::optional<int64_t> asleep_from = {};  // a sleep began and has not ended
  int64_t asleep = 0;
  int32_t sleeps = 0;
};

// The events of one boot after its start events have been seen.
void Note(const SystemEvent& e, OpenBoot& boot, OpenBoot* previous) {
  BootFacts& facts = boot.facts;
  if (Is(e, kKernelGeneral, kKernelStarted)) {
    if (facts.kernel.empty()) facts.kernel = KernelVersion(e);
  } else if (Is(e, kKernelGeneral, kKernelShuttingDown) || Is(e, kEventLog, kServiceStopped)) {
    boot.shut_down = true;
    if (e.id == kKernelShuttingDown) facts.ended = BootEnd::kClean;
  } else if (Is(e, kUser32, kShutdownRequested)) {
    facts.end_reason = ShutdownReason(e);
  } else if (Is(e, kKernelPower, kRebootedWithoutCleanShutdown) ||
             Is(e, kEventLog, kPreviousShutdownUnexpected) ||
             (Is(e, kKernelBoot, kLastShutdownStatus) && SameName(String(e, 0), "false"))) {
    if (previous) previous->said_unclean = true;
  } else if (Is(e, kKernelPower, kEnteringSleep) || Is(e, kKernelPower, kEnteringStandby)) {
    if (!boot.asleep_from) boot.asleep_from = e.time;
  } else if (Is(e, kKernelPower, kResumedFromSleep) || Is(e, kKernelPower, kExitingStandby)) {
    if (boot.asleep_from) {
      boot.asleep += std::max<int64_t>(0, e.time - *boot.asleep_from);
      ++boot.sleeps;
      boot.asleep_from.reset();
    }
  } else if (Is(e, kKernelBoot, kBootType)) {
    const BootType type = TypeOfBoot(e);
    if (e.time - boot.boot.start <= kSameBootWindow && facts.boot_type == BootType::kUnknown) {
      facts.boot_type = type;
    } else if (type == BootType::kFastStartup || type == BootType::kHibernateResume) {
      // The kernel of this boot woke from hibernation: asleep since it went
      // to sleep, or where that was not logged, since its last event.
      const int64_t from = boot.asleep_from.value_or(boot.boot.last_seen);
      boot.asleep += std::max<int64_t>(0, e.time - from);
      ++boot.sleeps;
      boot.asleep_from.reset();
    }
  }
}

}  // namespace

RecordedBoots BootsFromEvents(EventSource& source) {
  std::vector<SystemEvent> events;
  SystemEvent event;
  while (source.Next(event)) events.push_back(event);
  // The log is in the order events were written; a boot's kernel start is
  // written after the service that writes it has started.
  std::stable_sort(events.begin(), events.end(),
                   [](const SystemEvent& a, const SystemEvent& b) { return a.time < b.time; });
  StartsFirst(events);

  std::vector<OpenBoot> boots;
  for (const SystemEvent& e : events) {
    const bool kernel = Is(e, kKernelGeneral, kKernelStarted);
    const bool service = Is(e, kEventLog, kServiceStarted);
    if (kernel || service) {
      OpenBoot* current = boots.empty() ? nullptr : &boots.back();
      // The other start event of the boot already begun.
      const bool same_boot = current && !current->shut_down &&
                             e.time - current->boot.start <= kSameBootWindow &&
                             (kernel ? !current->kernel_start : !current->service_start);
      if (!same_boot) {
        boots.push_back({{e.time, e.time}, {}});
        current = &boots.back();
      }
      (kernel ? current->kernel_start : current->service_start) = true;
    }
    if (boots.empty()) continue;  // before the first start the log still holds
    OpenBoot& current = boots.back();
    OpenBoot* previous = boots.size() > 1 ? &boots[boots.size() - 2] : nullptr;
    Note(e, current, previous);
    current.boot.last_seen = std::max(current.boot.last_seen, e.time);
  }

  RecordedBoots result;
  for (OpenBoot& open : boots) {
    BootFacts& facts = open.facts;
    // A sleep the boot never woke from still counts; its time is unknown.
    if (open.asleep_from) ++open.sleeps;
    facts.sleeps = open.sleeps;
    facts.asleep_seconds = open.asleep;
    facts.awake_seconds = std::max<int64_t>(0, open.boot.last_seen - open.boot.start - open.asleep);
    // The kernel's own shut-down event outweighs a later word that it
    // failed: the system was shutting down as asked.
    if (facts.ended != BootEnd::kClean && open.said_unclean) facts.ended = BootEnd::kUnclean;
    result.boots.push_back(open.boot);
    result.facts.push_back(std::move(facts));
  }
  return result;
}

}  // namespace kestrova
