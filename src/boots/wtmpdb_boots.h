// The boots a login-records database (wtmp.db, SQLite) holds: where newer
// systems keep the reboot records that wtmp kept. The SQLite library is
// loaded only when such a database is read, as the journal's is.
#pragma once

#include <string>

#include "boots/recorded_boots.h"

namespace kestrova {

constexpr char kSystemWtmpdbPath[] = "/var/lib/wtmpdb/wtmp.db";

struct WtmpdbBoots {
  enum class Status {
    kRead,       // `recorded` holds every boot the database holds (maybe none)
    kNoLibrary,  // libsqlite3.so.0 could not be loaded
    kCannotRead  // the database could not be opened or read; `detail` says why
  };
  Status status = Status::kRead;
  RecordedBoots recorded;
  std::string detail;
};

// Each reboot entry starts a boot (a soft reboot keeps the kernel: the same
// boot goes on), which was last seen at its logout time, or without one at
// the latest time of the entries before the next reboot. Its kernel release
// is the entry's remote host. The shut-down writes the logout time: with
// one the boot ended clean; without, unclean when a later reboot followed,
// unknown when none did (it may still run).
WtmpdbBoots ReadWtmpdbBoots(const std::string& path);

}  // namespace kestrova
