// The save store's SQLite ground, shared by opening, saving and reading: the table, how a step
// went, statements, and checking a file and loading its rows.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace lagoon::store_sqlite {

// The schema is compared against this exact text, so a file made by anything else is caught.
inline constexpr const char* kCreateTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
inline constexpr const char* kAutoIndexName = "sqlite_autoindex_prefs_1";

// Long enough to ride out another process's save, short enough not to stall a frame badly.
inline constexpr int kBusyTimeoutMs = 1000;

// A log past a few pages is folded into the file and cut back to nothing, so that on a small
// volume it never takes the room the saves need; SQLite also cuts it to this when it starts over.
inline constexpr uint64_t kLogLimitBytes = 32 * 1024;

inline constexpr int kTypeInt = 0;
inline constexpr int kTypeFloat = 1;
inline constexpr int kTypeString = 2;

using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// How a step of opening went: damage to the file means it will never read (Corrupt);
// anything else may pass (Unavailable). More than a failure, so not a Status.
enum class Outcome { Ok, Corrupt, Unavailable };

struct Step {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  int code = SQLITE_OK;  // SQLite's, when it said no
};

inline Step Corrupt(std::string reason) { return {Outcome::Corrupt, std::move(reason)}; }
inline Step Unavailable(std::string reason) { return {Outcome::Unavailable, std::move(reason)}; }

// SQLite's words for `rc`, with the connection's own detail when it has more.
std::string SqliteText(sqlite3* db, int rc);
// Damage to the file itself means it will never read; anything else (locks, I/O, memory) may
// pass, so the file is left alone for a later run.
Step FromSqlite(sqlite3* db, int rc);

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int PrepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

inline int RunSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// SQLite's own check of the file; the first read also rolls back a save that was cut short.
Step IntegrityCheck(sqlite3* db);
// An empty database is a first launch (`fresh`); otherwise it must hold exactly our table.
Step CheckSchema(sqlite3* db, bool& fresh);
// Every row into `loaded`; a row of the wrong shape makes the file corrupt.
Step LoadRows(sqlite3* db, Values& loaded);
// Every value with its type and text, sorted by key; floats with enough digits to read back.
std::vector<PrefsEntry> EntriesOf(const Values& values);

}  // namespace lagoon::store_sqlite
