#include "boots/event_log_boots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

// A System log whose events the test writes, in the log's order.
class FakeEventLog : public EventSource {
 public:
  explicit FakeEventLog(std::vector<SystemEvent> events) : events_(std::move(events)) {}
  bool Next(SystemEvent& event) override {
    if (next_ == events_.size()) return false;
    event = events_[next_++];
    return true;
  }

 private:
  std::vector<SystemEvent> events_;
  size_t next_ = 0;
};

const std::string kKernel = "Microsoft-Windows-Kernel-General";
const std::string kService = "EventLog";
const std::string kOther = "Service Control Manager";

SystemEvent KernelStarted(int64_t t) { return {12, kKernel, t}; }
SystemEvent KernelStopping(int64_t t) { return {13, kKernel, t}; }
SystemEvent ServiceStarted(int64_t t) { return {6005, kService, t}; }
SystemEvent ServiceStopped(int64_t t) { return {6006, kService, t}; }
SystemEvent UnexpectedEnd(int64_t t) { return {6008, kService, t}; }
SystemEvent Other(int64_t t) { return {7036, kOther, t}; }

constexpr int64_t T = 1709280000;  // 2024-03-01 08:00:00 UTC
constexpr int64_t kDay = 86400;

TEST(EventLogBootsTest, BootsFromTheStartAndShutDownEvents) {
  const struct {
    const char* name;
    std::vector<SystemEvent> events;
    std::vector<Boot> boots;
  } cases[] = {
      {"a clean day: the kernel's start to its shut-down",
       {KernelStarted(T), ServiceStarted(T + 40), Other(T + 100), ServiceStopped(T + 3600),
        KernelStopping(T + 3605)},
       {{T, T + 3605}}},
      {"a crash: the last event before the next boot, which says so",
       {KernelStarted(T), ServiceStarted(T + 40), Other(T + 500), KernelStarted(T + kDay),
        ServiceStarted(T + kDay + 30), UnexpectedEnd(T + kDay + 31), Other(T + kDay + 900)},
       {{T, T + 500}, {T + kDay, T + kDay + 900}}},
      {"the kernel's start written after the service's",
       {ServiceStarted(T + 40), KernelStarted(T), Other(T + 60)},
       {{T, T + 60}}},
      {"no kernel events: the service's start and stop",
       {ServiceStarted(T), ServiceStopped(T + 100), ServiceStarted(T + 200), Other(T + 250)},
       {{T, T + 100}, {T + 200, T + 250}}},
      {"a crash minutes after a boot is a boot of its own",
       {KernelStarted(T), ServiceStarted(T + 30), KernelStarted(T + 120), ServiceStarted(T + 150)},
       {{T, T + 30}, {T + 120, T + 150}}},
      {"events before the oldest start the log kept belong to no boot",
       {Other(T - 100), ServiceStopped(T - 50), KernelStarted(T), Other(T + 10)},
       {{T, T + 10}}},
      {"the numbers of other sources start nothing",
       {KernelStarted(T), {12, kOther, T + kDay}, {6005, kKernel, T + 2 * kDay}},
       {{T, T + 2 * kDay}}},
      {"provider names in another case",
       {{12, "microsoft-windows-kernel-general", T},
        {13, "MICROSOFT-WINDOWS-KERNEL-GENERAL", T + 9}},
       {{T, T + 9}}},
      {"an empty log", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEventLog log(c.events);
    EXPECT_EQ(BootsFromEvents(log), c.boots);
  }
}

}  // namespace
}  // namespace kestrova
