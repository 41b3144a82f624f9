// The boots a login-records file (wtmp) holds: where the journal keeps none,
// the reboot and shut-down records still tell each boot's span.
#pragma once

#include <optional>
#include <string>

#include "boots/recorded_boots.h"

namespace kestrova {

constexpr char kSystemWtmpPath[] = "/var/log/wtmp";

// Each reboot record starts a boot, which was last seen at the latest record
// before the next reboot (its shut-down record, when it shut down cleanly).
// Records before the first reboot belong to no known boot. A boot's kernel
// release is its reboot record's host; it ended clean with a shut-down
// record, unclean when the next reboot came without one, and unknown when
// the file ends first. nullopt when the file cannot be read.
std::optional<RecordedBoots> ReadWtmpBoots(const std::string& path);

}  // namespace kestrova
