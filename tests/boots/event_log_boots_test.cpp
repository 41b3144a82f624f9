#include "boots/event_log_boots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/boot_facts_print.h"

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
constexpr int64_t kHour = 3600;

const std::string kPower = "Microsoft-Windows-Kernel-Power";
const std::string kBoot = "Microsoft-Windows-Kernel-Boot";

// The events with the strings the log holds for them.
SystemEvent KernelStarted(int64_t t, std::vector<std::string> version) {
  version.insert(version.end(), {"0", "0", "2024-03-01T08:00:00.500000000Z"});
  return {12, kKernel, t, version};
}
SystemEvent BootTypeWas(int64_t t, const char* type) { return {27, kBoot, t, {type}}; }
SystemEvent LastShutdownGood(int64_t t, const char* good) { return {20, kBoot, t, {good, "true"}}; }
SystemEvent Sleeping(int64_t t) { return {42, kPower, t, {"4", "4", "7", "0"}}; }
SystemEvent Resumed(int64_t t) { return {107, kPower, t}; }
SystemEvent StandbyIn(int64_t t) { return {506, kPower, t, {"1"}}; }
SystemEvent StandbyOut(int64_t t) { return {507, kPower, t, {"1"}}; }
SystemEvent RebootedUncleanly(int64_t t) { return {41, kPower, t, {"0", "0x0", "0x0"}}; }
SystemEvent ShutdownAsked(int64_t t, const char* reason, const char* comment) {
  return {1074,
          "User32",
          t,
          {"C:\\Windows\\system32\\winlogon.exe (PC)", "PC", reason, "0x500ff", "power off",
           comment, "PC\\ada"}};
}

struct Expected {
  int64_t awake;
  int64_t asleep;
  int32_t sleeps;
  BootEnd ended;
  BootType type = BootType::kUnknown;
  std::string kernel = "";
  std::string reason = "";
};

BootFacts FactsOf(const Expected& e) {
  BootFacts facts;
  facts.awake_seconds = e.awake;
  facts.asleep_seconds = e.asleep;
  facts.sleeps = e.sleeps;
  facts.ended = e.ended;
  facts.boot_type = e.type;
  facts.kernel = e.kernel;
  facts.end_reason = e.reason;
  return facts;
}

TEST(EventLogBootsTest, WhatEachBootWasFromItsEvents) {
  const std::vector<std::string> k19045 = {"10", "0", "19045", "3803"};
  const struct {
    const char* name;
    std::vector<SystemEvent> events;
    std::vector<Expected> facts;
  } cases[] = {
      {"a cold boot shut down as asked, with the reason given",
       {KernelStarted(T, k19045), BootTypeWas(T, "0x0"), ServiceStarted(T + 40),
        ShutdownAsked(T + kHour, "Other (Planned)", ""), ServiceStopped(T + kHour + 5),
        KernelStopping(T + kHour + 6)},
       {{kHour + 6, 0, 0, BootEnd::kClean, BootType::kCold, "10.0.19045.3803", "Other (Planned)"}}},
      {"sleeps, modern standby and a sleep never woken from; the next boot tells the crash",
       {KernelStarted(T, k19045), Sleeping(T + kHour), Resumed(T + 3 * kHour),
        StandbyIn(T + 4 * kHour), StandbyOut(T + 4 * kHour + 1800), Sleeping(T + 5 * kHour),
        KernelStarted(T + kDay, {"10", "0", "22631", "3296"}), RebootedUncleanly(T + kDay + 20),
        Other(T + kDay + 60)},
       {{5 * kHour - 2 * kHour - 1800, 2 * kHour + 1800, 3, BootEnd::kUnclean, BootType::kUnknown,
         "10.0.19045.3803"},
        {60, 0, 0, BootEnd::kUnknown, BootType::kUnknown, "10.0.22631.3296"}}},
      {"a Fast Startup shut down hibernates the kernel: its boot goes on",
       {KernelStarted(T, k19045), BootTypeWas(T, "0x0"), Other(T + 2 * kHour),
        Sleeping(T + 2 * kHour + 10), BootTypeWas(T + kDay, "0x1"),
        // Woken from hibernation with no sleep event before: asleep since the
        // last event.
        Other(T + kDay + kHour), BootTypeWas(T + 2 * kDay, "0x2"),
        KernelStopping(T + 2 * kDay + 60)},
       {{2 * kHour + 10 + kHour + 60, 2 * kDay - 2 * kHour - 10 - kHour, 2, BootEnd::kClean,
         BootType::kCold, "10.0.19045.3803"}}},
      {"the start's boot type: Fast Startup, resume from hibernation, one not known",
       {KernelStarted(T, k19045), BootTypeWas(T + 1, "1"), KernelStarted(T + kDay, k19045),
        BootTypeWas(T + kDay + 1, "0x2"), KernelStarted(T + 2 * kDay, k19045),
        BootTypeWas(T + 2 * kDay + 1, "0x7")},
       {{1, 0, 0, BootEnd::kUnknown, BootType::kFastStartup, "10.0.19045.3803"},
        {1, 0, 0, BootEnd::kUnknown, BootType::kHibernateResume, "10.0.19045.3803"},
        {1, 0, 0, BootEnd::kUnknown, BootType::kUnknown, "10.0.19045.3803"}}},
      {"what the next boot says of the last: unexpected, a bad shut-down, a good one",
       {ServiceStarted(T), ServiceStarted(T + kDay), UnexpectedEnd(T + kDay + 1),
        ServiceStarted(T + 2 * kDay), LastShutdownGood(T + 2 * kDay + 1, "false"),
        ServiceStarted(T + 3 * kDay), LastShutdownGood(T + 3 * kDay + 1, "true")},
       {{0, 0, 0, BootEnd::kUnclean},
        {1, 0, 0, BootEnd::kUnclean},
        {1, 0, 0, BootEnd::kUnknown},
        {1, 0, 0, BootEnd::kUnknown}}},
      {"a start's own events stamped a moment before it",
       {KernelStarted(T, k19045), Other(T + 100), BootTypeWas(T + kDay - 2, "0x1"),
        RebootedUncleanly(T + kDay - 1), KernelStarted(T + kDay, k19045), Other(T + kDay + 10)},
       {{100, 0, 0, BootEnd::kUnclean, BootType::kUnknown, "10.0.19045.3803"},
        {10, 0, 0, BootEnd::kUnknown, BootType::kFastStartup, "10.0.19045.3803"}}},
      {"the kernel's shut-down outweighs a later word that it failed",
       {KernelStarted(T, k19045),
        ShutdownAsked(T + 50, "Operating System: Upgrade (Planned)", "feature update"),
        KernelStopping(T + 60), KernelStarted(T + kDay, k19045), RebootedUncleanly(T + kDay + 5)},
       {{60, 0, 0, BootEnd::kClean, BootType::kUnknown, "10.0.19045.3803",
         "Operating System: Upgrade (Planned): feature update"},
        {5, 0, 0, BootEnd::kUnknown, BootType::kUnknown, "10.0.19045.3803"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEventLog log(c.events);
    std::vector<BootFacts> expected;
    for (const Expected& e : c.facts) expected.push_back(FactsOf(e));
    EXPECT_EQ(BootsFromEvents(log).facts, expected);
  }
}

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
    EXPECT_EQ(BootsFromEvents(log).boots, c.boots);
  }
}

}  // namespace
}  // namespace kestrova
