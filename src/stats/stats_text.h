// Durations as the statistics show them.
#pragma once

#include <string>

namespace kestrova {

// Duration text for any whole or fractional count of seconds that is not
// negative: DurationText where it can, and for 2^31 seconds and more (a sum
// of many long sessions) the same DD:HH:MM:SS form with a wider days field.
std::string StatsDurationText(double seconds);

}  // namespace kestrova
