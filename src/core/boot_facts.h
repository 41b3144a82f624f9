// What is known of one boot beyond its session record: how long it was
// awake and asleep, how it ended, what it ran. The live clocks, the system's
// own records of past boots and the companion file beside the log all speak
// in these terms; any field may be unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// How a boot ended. kRunning is the boot the system runs in now.
enum class BootEnd { kUnknown, kClean, kUnclean, kRunning };

// How a Windows boot began; kUnknown elsewhere and where no record tells.
enum class BootType { kUnknown, kCold, kFastStartup, kHibernateResume };

struct BootFacts {
  std::string identity;                   // the system's id of the boot; empty when none
  std::optional<int64_t> awake_seconds;   // up and not asleep
  std::optional<int64_t> asleep_seconds;  // suspended or hibernated
  std::optional<int32_t> sleeps;          // sleeps and hibernations
  BootEnd ended = BootEnd::kUnknown;
  BootType boot_type = BootType::kUnknown;
  std::string kernel;      // kernel release or system build; empty when unknown
  std::string end_reason;  // the reason the system gave for the end, or empty

  friend bool operator==(const BootFacts&, const BootFacts&) = default;
};

// The words files and machine-readable output use: "clean", "unclean",
// "running", "unknown"; "cold", "fast_startup", "hibernate_resume", and
// an empty word for an unknown boot type.
std::string_view BootEndWord(BootEnd end);
std::optional<BootEnd> BootEndFromWord(std::string_view word);
std::string_view BootTypeWord(BootType type);
std::optional<BootType> BootTypeFromWord(std::string_view word);

}  // namespace kestrova
