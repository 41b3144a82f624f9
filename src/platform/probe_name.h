// The name of a probe file that tells whether a folder takes new files.
#pragma once

#include <cstdint>
#include <string>

namespace kestrova {

// A name no other process picks: this process's id, a count within it, and
// the time, which varies between runs.
std::string ProbeName(uint32_t process_id);

}  // namespace kestrova
