// The boots a login-records file (wtmp) holds: where the journal keeps none,
// the reboot and shut-down records still tell each boot's span.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boots/boot_history.h"

namespace kestrova {

constexpr char kSystemWtmpPath[] = "/var/log/wtmp";

// Each reboot record starts a boot, which was last seen at the latest record
// before the next reboot (its shut-down record, when it shut down cleanly).
// Records before the first reboot belong to no known boot. nullopt when the
// file cannot be read.
std::optional<std::vector<Boot>> ReadWtmpBoots(const std::string& path);

}  // namespace kestrova
