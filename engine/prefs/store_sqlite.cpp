// The save store's SQLite ground: SQLite's words for a failure, and checking a file and
// loading its rows, for opening and reading alike.
#include "engine/prefs/store_sqlite.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/base/number_text.h"

namespace lagoon::store_sqlite {
namespace {

// Copies the column out, since SQLite's pointer lasts only until the next step or conversion. The
// text is asked for before the byte count because that call may convert the value, and the count
// must describe the result. Using the count keeps any zero bytes inside the text. NULL and empty
// text both come back as "", so callers that must tell them apart look at the column type.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  if (text == nullptr || bytes <= 0) return {};
  return std::string(text, static_cast<size_t>(bytes));
}

std::string FloatText(float value) { return ShortestText(value); }

std::string IntText(int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so 16 always suffice.
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

Step BadRow(const std::string& what) { return Corrupt("unreadable row: " + what); }

// Finite floats are stored as REAL; NaN, which SQLite cannot hold as a number, as text.
bool ReadFloat(sqlite3_stmt* row, float& value) {
  // The value column has no declared type, so SQLite keeps what was bound and the stored type
  // picks the way to read it.
  switch (sqlite3_column_type(row, 2)) {
    case SQLITE_FLOAT: {
      const double number = sqlite3_column_double(row, 2);
      // A finite double beyond float's range, such as 1e39, makes the row unreadable, because
      // casting it is undefined. An infinite REAL skips this test and stays infinite.
      if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return false;
      value = static_cast<float>(number);
      return true;
    }
    case SQLITE_INTEGER:
      // Every 64-bit integer lies within float's range, so the cast can only round: 16777217
      // becomes 16777216.
      value = static_cast<float>(sqlite3_column_int64(row, 2));
      return true;
    case SQLITE_TEXT: {
      const std::string text = ColumnText(row, 2);
      if (text == "nan") value = std::numeric_limits<float>::quiet_NaN();
      else if (text == "-nan") value = -std::numeric_limits<float>::quiet_NaN();
      else if (text == "inf") value = std::numeric_limits<float>::infinity();
      else if (text == "-inf") value = -std::numeric_limits<float>::infinity();
      else return false;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The connection's message describes its latest failed call, so ask for it before using `db`
// again. It is added only when it says more than the general text, as in "SQL logic error: no such
// table: prefs".
std::string SqliteText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(": ") + detail;
  }
  return text;
}

Step FromSqlite(sqlite3* db, int rc) {
  // Extended codes keep the primary one in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT. Comparing `rc` itself would take such damage for a passing
  // failure.
  const int primary = rc & 0xff;
  Step step = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT
                  ? Corrupt(SqliteText(db, rc))
                  : Unavailable(SqliteText(db, rc));
  // The full extended code is kept, not just the primary one.
  step.code = rc;
  return step;
}

Step IntegrityCheck(sqlite3* db) {
  // The whole check, not quick_check: that one skips whether each index matches its table, and
  // a save through a key index that misses rows loses them.
  Statement check(db, "PRAGMA integrity_check");
  // A failed prepare leaves a null statement, and stepping that would report misuse in place of
  // the real cause.
  if (check.PrepareResult() != SQLITE_OK) return FromSqlite(db, check.PrepareResult());
  std::string first;
  int rows = 0;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    // Each problem found is a row of its own. Only the first is kept for the message, but stepping
    // goes on to the end so that `rc` shows whether the check itself finished.
    if (rows++ == 0) first = ColumnText(check.get(), 0);
  }
  if (rc != SQLITE_DONE) return FromSqlite(db, rc);
  // A sound file answers with exactly one row, "ok"; no rows at all also counts as a failure.
  if (rows != 1 || first != "ok") {
    if (first.size() > 200) first.resize(200);
    return Corrupt("integrity check failed: " + first);
  }
  return {};
}

Step CheckSchema(sqlite3* db, bool& fresh) {
  Statement schema(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
  if (schema.PrepareResult() != SQLITE_OK) return FromSqlite(db, schema.PrepareResult());
  int rows = 0;
  bool table_ok = false;
  bool index_ok = false;
  std::string stray;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++rows;
    const std::string type = ColumnText(schema.get(), 0);
    const std::string name = ColumnText(schema.get(), 1);
    // Read before the text, since a conversion may change the reported type. ColumnText turns NULL
    // into "", and only a NULL here marks an index SQLite made itself for the primary key.
    const bool no_sql = sqlite3_column_type(schema.get(), 2) == SQLITE_NULL;
    const std::string sql = ColumnText(schema.get(), 2);
    if (type == "table" && name == "prefs" && sql == kCreateTableSql) {
      table_ok = true;
    } else if (type == "index" && name == kAutoIndexName && no_sql) {
      index_ok = true;
    } else if (stray.empty()) {
      // Rows come sorted by name, so the object reported is the same on every run.
      stray = type + " " + name;
    }
  }
  if (rc != SQLITE_DONE) return FromSqlite(db, rc);
  // Set only once the whole list was read; after an earlier return `fresh` keeps the caller's
  // value.
  fresh = rows == 0;
  // The count matters as well as the flags: the right table and index plus one trigger make 3
  // rows, and the file is refused.
  if (fresh || (rows == 2 && table_ok && index_ok)) return {};
  if (stray.size() > 200) stray.resize(200);
  // With nothing unexpected to name, an expected object is absent, for example the table without
  // its index.
  return Corrupt(stray.empty() ? "wrong schema" : "wrong schema: unexpected " + stray);
}

// Rows enter `loaded` as they are read and it is not cleared first, so after a failure it may hold
// part of the table. Use it only when the outcome is Ok.
Step LoadRows(sqlite3* db, Values& loaded) {
  Statement select(db, "SELECT key, type, value FROM prefs");
  if (select.PrepareResult() != SQLITE_OK) return FromSqlite(db, select.PrepareResult());
  sqlite3_stmt* row = select.get();
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    // SQLite's getters convert silently (text "abc" read as an integer gives 0), so each column's
    // stored type is checked before its value is read.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return BadRow("a key is not text");
    std::string key = ColumnText(row, 0);
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return BadRow("a type is not a number");
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int value_type = sqlite3_column_type(row, 2);
    if (type == kTypeInt) {
      if (value_type != SQLITE_INTEGER) return BadRow("an int value is not an integer");
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      // Checked at 64 bits, before narrowing: 2147483648 is refused here, where a cast would wrap
      // it to -2147483648.
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return BadRow("an int value is out of range");
      }
      loaded.insert_or_assign(std::move(key), static_cast<int32_t>(value));
    } else if (type == kTypeFloat) {
      float value = 0.0f;
      if (!ReadFloat(row, value)) return BadRow("a float value is unreadable");
      loaded.insert_or_assign(std::move(key), value);
    } else if (type == kTypeString) {
      if (value_type != SQLITE_TEXT) return BadRow("a string value is not text");
      loaded.insert_or_assign(std::move(key), ColumnText(row, 2));
    } else {
      return BadRow("unknown value type " + std::to_string(type));
    }
  }
  // The loop also ends on a lock or read error. FromSqlite sorts those from damage, so a partial
  // read never passes for a complete one.
  if (rc != SQLITE_DONE) return FromSqlite(db, rc);
  return {};
}

std::vector<PrefsEntry> EntriesOf(const Values& values) {
  std::vector<PrefsEntry> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) {
    if (const auto* int_value = std::get_if<int32_t>(&value)) {
      entries.push_back({key, PrefsType::Int, IntText(*int_value)});
    } else if (const auto* float_value = std::get_if<float>(&value)) {
      entries.push_back({key, PrefsType::Float, FloatText(*float_value)});
    } else {
      // With int32_t and float ruled out, a string is the only alternative left in Value.
      entries.push_back({key, PrefsType::String, std::get<std::string>(value)});
    }
  }
  return entries;
}

}  // namespace lagoon::store_sqlite
