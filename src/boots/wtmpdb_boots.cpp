#include "boots/wtmpdb_boots.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {
namespace {

// The few calls we make, declared as the library exports them; resolved at
// run time so the program carries no link-time tie to the library.
struct sqlite3;
struct sqlite3_stmt;
constexpr int kOk = 0;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kOpenReadOnly = 0x00000001;
constexpr int kNull = 5;

struct SqliteLibrary {
  int (*open_v2)(const char*, sqlite3**, int, const char*);
  int (*close)(sqlite3*);
  int (*busy_timeout)(sqlite3*, int);
  int (*prepare_v2)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
  int (*step)(sqlite3_stmt*);
  int (*column_type)(sqlite3_stmt*, int);
  long long (*column_int64)(sqlite3_stmt*, int);
  const unsigned char* (*column_text)(sqlite3_stmt*, int);
  int (*finalize)(sqlite3_stmt*);
  const char* (*errmsg)(sqlite3*);
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loaded once, on first use, and kept: the process ends soon after.
const SqliteLibrary* LoadSqliteLibrary() {
  static const SqliteLibrary* loaded = []() -> const SqliteLibrary* {
    void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static SqliteLibrary calls;
    const bool complete = Resolve(library, "sqlite3_open_v2", calls.open_v2) &&
                          Resolve(library, "sqlite3_close", calls.close) &&
                          Resolve(library, "sqlite3_busy_timeout", calls.busy_timeout) &&
                          Resolve(library, "sqlite3_prepare_v2", calls.prepare_v2) &&
                          Resolve(library, "sqlite3_step", calls.step) &&
                          Resolve(library, "sqlite3_column_type", calls.column_type) &&
                          Resolve(library, "sqlite3_column_int64", calls.column_int64) &&
                          Resolve(library, "sqlite3_column_text", calls.column_text) &&
                          Resolve(library, "sqlite3_finalize", calls.finalize) &&
                          Resolve(library, "sqlite3_errmsg", calls.errmsg);
    return complete ? &calls : nullptr;
  }();
  return loaded;
}

constexpr int64_t kMicroseconds = 1000000;
constexpr long long kBootTime = 2;  // the entry type of a boot, as in wtmp

// One entry, as far as boots are concerned.
struct Entry {
  long long type = 0;
  std::string user;
  int64_t login = 0;              // seconds since 1970
  std::optional<int64_t> logout;  // likewise; none while open
  std::string remote_host;
};

std::string Text(const SqliteLibrary& sql, sqlite3_stmt* row, int column) {
  const unsigned char* text = sql.column_text(row, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

Entry ReadEntry(const SqliteLibrary& sql, sqlite3_stmt* row) {
  Entry entry;
  entry.type = sql.column_int64(row, 0);
  entry.user = Text(sql, row, 1);
  entry.login = FloorDivide(sql.column_int64(row, 2), kMicroseconds);
  if (sql.column_type(row, 3) != kNull) {
    entry.logout = FloorDivide(sql.column_int64(row, 3), kMicroseconds);
  }
  entry.remote_host = Text(sql, row, 4);
  return entry;
}

// The boots from the entries, oldest first.
RecordedBoots BootsFromEntries(const std::vector<Entry>& entries) {
  RecordedBoots recorded;
  bool closed = false;  // the latest boot's entry has its logout time
  for (const Entry& entry : entries) {
    const bool boot_entry = entry.type == kBootTime;
    if (boot_entry && entry.user == "reboot") {
      if (!recorded.facts.empty() && !closed) recorded.facts.back().ended = BootEnd::kUnclean;
      recorded.boots.push_back({entry.login, entry.login});
      BootFacts facts;
      facts.kernel = entry.remote_host;
      recorded.facts.push_back(std::move(facts));
      closed = false;
    }
    if (recorded.boots.empty()) continue;  // before the oldest boot it holds
    Boot& boot = recorded.boots.back();
    boot.last_seen = std::max({boot.last_seen, entry.login, entry.logout.value_or(entry.login)});
    // A soft reboot's entry takes over from the boot's: the latest says.
    if (boot_entry) {
      closed = entry.logout.has_value();
      recorded.facts.back().ended = closed ? BootEnd::kClean : BootEnd::kUnknown;
    }
  }
  return recorded;
}

}  // namespace

WtmpdbBoots ReadWtmpdbBoots(const std::string& path) {
  WtmpdbBoots result;
  const SqliteLibrary* library = LoadSqliteLibrary();
  if (!library) {
    result.status = WtmpdbBoots::Status::kNoLibrary;
    return result;
  }
  const SqliteLibrary& sql = *library;
  sqlite3* database = nullptr;
  const auto fail = [&](std::string_view what) {
    result.status = WtmpdbBoots::Status::kCannotRead;
    result.detail = std::string(what) + ": " + (database ? sql.errmsg(database) : "out of memory");
    if (database) sql.close(database);
    return result;
  };
  if (sql.open_v2(path.c_str(), &database, kOpenReadOnly, nullptr) != kOk) {
    return fail("cannot open");
  }
  // A login being written holds the database for a moment.
  sql.busy_timeout(database, 2000);
  sqlite3_stmt* rows = nullptr;
  if (sql.prepare_v2(database,
                     "SELECT Type, User, Login, Logout, RemoteHost FROM wtmp "
                     "WHERE Login IS NOT NULL ORDER BY Login, ID",
                     -1, &rows, nullptr) != kOk) {
    return fail("cannot read");
  }
  std::vector<Entry> entries;
  int step = kRow;
  while ((step = sql.step(rows)) == kRow) entries.push_back(ReadEntry(sql, rows));
  sql.finalize(rows);
  if (step != kDone) return fail("cannot read");
  sql.close(database);
  result.recorded = BootsFromEntries(entries);
  return result;
}

}  // namespace kestrova
