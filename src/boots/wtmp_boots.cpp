#include "boots/wtmp_boots.h"

#include <utmpx.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>

namespace kestrova {
namespace {

// A fixed-size text field of a record, up to its first zero byte.
template <size_t N>
std::string_view Text(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

}  // namespace

std::optional<RecordedBoots> ReadWtmpBoots(const std::string& path) {
  // The file is a plain array of records, oldest first; read directly, so no
  // lock or state of the C library's own reader is involved.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  RecordedBoots recorded;
  bool shut_down = false;  // the latest boot's shut-down record was seen
  utmpx record{};
  while (in.read(reinterpret_cast<char*>(&record), sizeof record)) {
    const int64_t time = record.ut_tv.tv_sec;
    if (record.ut_type == BOOT_TIME) {
      // The boot before ended without its shut-down record: it crashed.
      if (!recorded.facts.empty() && !shut_down) recorded.facts.back().ended = BootEnd::kUnclean;
      recorded.boots.push_back({time, time});
      BootFacts facts;
      facts.kernel = Text(record.ut_host);
      recorded.facts.push_back(std::move(facts));
      shut_down = false;
    } else if (!recorded.boots.empty()) {
      recorded.boots.back().last_seen = std::max(recorded.boots.back().last_seen, time);
      if (record.ut_type == RUN_LVL && Text(record.ut_user) == "shutdown") {
        shut_down = true;
        recorded.facts.back().ended = BootEnd::kClean;
      }
    }
  }
  if (in.bad()) return std::nullopt;
  return recorded;
}

}  // namespace kestrova
