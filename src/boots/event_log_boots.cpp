#include "boots/event_log_boots.h"

#include <algorithm>
#include <string_view>

namespace kestrova {
namespace {

constexpr std::string_view kKernelGeneral = "Microsoft-Windows-Kernel-General";
constexpr std::string_view kEventLog = "EventLog";
constexpr uint16_t kKernelStarted = 12;
constexpr uint16_t kKernelShuttingDown = 13;
constexpr uint16_t kServiceStarted = 6005;
constexpr uint16_t kServiceStopped = 6006;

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

struct OpenBoot {
  Boot boot;
  bool kernel_start = false;
  bool service_start = false;
  bool shut_down = false;
};

}  // namespace

std::vector<Boot> BootsFromEvents(EventSource& source) {
  std::vector<SystemEvent> events;
  SystemEvent event;
  while (source.Next(event)) events.push_back(event);
  // The log is in the order events were written; a boot's kernel start is
  // written after the service that writes it has started.
  std::stable_sort(events.begin(), events.end(),
                   [](const SystemEvent& a, const SystemEvent& b) { return a.time < b.time; });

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
        boots.push_back({{e.time, e.time}});
        current = &boots.back();
      }
      (kernel ? current->kernel_start : current->service_start) = true;
    }
    if (boots.empty()) continue;  // before the first start the log still holds
    OpenBoot& current = boots.back();
    current.boot.last_seen = std::max(current.boot.last_seen, e.time);
    if (Is(e, kKernelGeneral, kKernelShuttingDown) || Is(e, kEventLog, kServiceStopped)) {
      current.shut_down = true;
    }
  }

  std::vector<Boot> result;
  for (const OpenBoot& open : boots) result.push_back(open.boot);
  return result;
}

}  // namespace kestrova
