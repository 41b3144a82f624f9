#include "platform/probe_name.h"

#include <chrono>

#include "version.h"

namespace kestrova {

std::string ProbeName(uint32_t process_id) {
  static uint32_t count = 0;
  const auto ticks =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return std::string(kAppTitle) + "-probe-" + std::to_string(process_id) + "-" +
         std::to_string(++count) + "-" + std::to_string(ticks % 1000000007u);
}

}  // namespace kestrova
