#include "boots/wtmp_boots.h"

#include <utmpx.h>

#include <algorithm>
#include <fstream>

namespace kestrova {

std::optional<std::vector<Boot>> ReadWtmpBoots(const std::string& path) {
  // The file is a plain array of records, oldest first; read directly, so no
  // lock or state of the C library's own reader is involved.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<Boot> boots;
  utmpx record{};
  while (in.read(reinterpret_cast<char*>(&record), sizeof record)) {
    const int64_t time = record.ut_tv.tv_sec;
    if (record.ut_type == BOOT_TIME) {
      boots.push_back({time, time});
    } else if (!boots.empty()) {
      boots.back().last_seen = std::max(boots.back().last_seen, time);
    }
  }
  if (in.bad()) return std::nullopt;
  return boots;
}

}  // namespace kestrova
