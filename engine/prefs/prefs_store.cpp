// The preference store on SQLite: opening (and setting a bad file aside), reading only, values,
// saving. The file system work under it (folders, modes, moving aside) is store_files.cpp.
//
// [SECTION] Constants and outcomes
// [SECTION] Opening and loading
// [SECTION] Values
// [SECTION] Saving
#include "engine/prefs/prefs_store.h"

#include "engine/prefs/store_files.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace lagoon {
namespace {

// [SECTION] Constants and outcomes ----------------------------------------------------

// The schema is compared against this exact text, so a file made by anything else is caught.
constexpr const char* kCreateTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";
constexpr const char* kAutoIndexName = "sqlite_autoindex_prefs_1";

// Long enough to ride out another process's save, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 1000;

// A log past a few pages is folded into the file and cut back to nothing, so that on a small
// volume it never takes the room the saves need; SQLite also cuts it to this when it starts over.
constexpr uint64_t kLogLimitBytes = 32 * 1024;

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// How a step of opening went: damage to the file means it will never read (Corrupt);
// anything else may pass (Unavailable). More than a failure, so not a Status.
enum class Outcome { Ok, Corrupt, Unavailable };

struct Step {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  int code = SQLITE_OK;  // SQLite's, when it said no
};

Step Corrupt(std::string reason) { return {Outcome::Corrupt, std::move(reason)}; }
Step Unavailable(std::string reason) { return {Outcome::Unavailable, std::move(reason)}; }

std::string ErrnoText(int error) { return std::strerror(error); }

std::string SqliteText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* detail = sqlite3_errmsg(db);
    if (detail != nullptr && text != detail) text += std::string(": ") + detail;
  }
  return text;
}

// Damage to the file itself means it will never read; anything else (locks, I/O, memory) may
// pass, so the file is left alone for a later run.
Step FromSqlite(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  Step step = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT
                  ? Corrupt(SqliteText(db, rc))
                  : Unavailable(SqliteText(db, rc));
  step.code = rc;
  return step;
}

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

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  if (text == nullptr || bytes <= 0) return {};
  return std::string(text, static_cast<size_t>(bytes));
}

int RunSql(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string FloatText(float value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return "nan";
  return std::string(buffer, end);
}

std::string IntText(int32_t value) {
  char buffer[16];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace

// [SECTION] Opening and loading -------------------------------------------------------

// Opening and loading, kept out of the header so it needs no SQLite types.
class PrefsOpener {
 public:
  using Values = std::map<std::string, PrefsStore::Value, std::less<>>;

  // On a retry (a save after the file could not be used) a failure is left to the save's own
  // log line, and what the file holds joins memory only where the game has not written.
  static void Open(PrefsStore& store, bool retry) {
    Values loaded;
    Step result = Attach(store, loaded);
    if (result.outcome == Outcome::Corrupt) {
      Close(store);
      loaded.clear();
      const Result<std::filesystem::path> moved_to = MoveAside(store.file_);
      if (!moved_to) {
        GoMemoryOnly(store, "it could not be read (" + result.reason +
                                ") and could not be moved aside (" + moved_to.Error() + ")", retry);
        return;
      }
      store.log_.Write("prefs: " + store.file_.string() + " could not be read (" + result.reason +
                       "); moved it to " + moved_to->string() +
                       " and started with empty preferences");
      result = Attach(store, loaded);
      if (result.outcome == Outcome::Corrupt) result.outcome = Outcome::Unavailable;
    }
    if (result.outcome == Outcome::Unavailable) {
      GoMemoryOnly(store, result.reason, retry);
      return;
    }
    store.unavailable_reason_.clear();
    store.RememberSideFiles();
    if (store.cleared_) return;
    for (auto& [key, value] : loaded) {
      if (!store.dirty_.contains(key)) store.values_.insert_or_assign(key, std::move(value));
    }
  }

  static Result<std::vector<PrefsEntry>> Read(const std::filesystem::path& file) {
    const auto fail = [&file](const std::string& reason) -> Result<std::vector<PrefsEntry>> {
      return Fail(file.string() + ": " + reason);
    };
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
      return fail(errno == ENOENT ? "no save store there" : ErrnoText(errno));
    }
    if (S_ISLNK(info.st_mode)) return fail(kStoreSymlinkReason);
    if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");

    // A store closed cleanly has its log folded in and gone; read as it is, SQLite would make
    // a new log and index beside it. An empty file was never saved to, and SQLite drops any
    // log beside one.
    Values loaded;
    if (!PathExists(WithSuffix(file, "-wal")) || info.st_size == 0) {
      const Step alone = Load("file:" + UriPath(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                              ReadMode::Immutable, loaded);
      if (alone.outcome != Outcome::Ok) return fail(ReadProblem(alone));
      return EntriesOf(loaded);
    }
    // With a log there (the game running, or stopped short), the log is read too: alone on
    // the file, with its index in memory, so no index file is made. While another program
    // has it open (the game, with the index it keeps), and where a rollback journal would be
    // played back, it is read through that index, as any reader would.
    const bool shared_index = PathExists(WithSuffix(file, "-shm"));
    if (!PathExists(WithSuffix(file, "-journal"))) {
      const Step alone = Load(file.string(), SQLITE_OPEN_READWRITE, ReadMode::Alone, loaded);
      if (alone.outcome == Outcome::Ok) return EntriesOf(loaded);
      if (!shared_index || alone.outcome == Outcome::Corrupt) return fail(ReadProblem(alone));
      loaded.clear();
    }
    const Step shared = Load(file.string(), SQLITE_OPEN_READONLY, ReadMode::Shared, loaded);
    if (shared.outcome != Outcome::Ok) return fail(ReadProblem(shared));
    return EntriesOf(loaded);
  }

  static std::vector<PrefsEntry> EntriesOf(const Values& values) {
    std::vector<PrefsEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
      if (const auto* int_value = std::get_if<int32_t>(&value)) {
        entries.push_back({key, PrefsType::Int, IntText(*int_value)});
      } else if (const auto* float_value = std::get_if<float>(&value)) {
        entries.push_back({key, PrefsType::Float, FloatText(*float_value)});
      } else {
        entries.push_back({key, PrefsType::String, std::get<std::string>(value)});
      }
    }
    return entries;
  }

 private:
  static void Close(PrefsStore& store) {
    sqlite3_close_v2(store.db_);
    store.db_ = nullptr;
    store.file_id_.reset();
  }

  static void GoMemoryOnly(PrefsStore& store, const std::string& reason, bool retry) {
    Close(store);
    store.unavailable_reason_ = reason;
    if (retry) return;
    store.log_.Write("prefs: cannot use " + store.file_.string() + " (" + reason +
                     "); preferences are kept in memory, and each save tries the file again");
  }

  enum class ReadMode { Immutable, Alone, Shared };

  // Opens `name` for reading only and loads its rows into `loaded`. Alone, it holds the file
  // exclusively for the read (SQLite locks so only on a file opened for writing), with the
  // log's index in memory, writes nothing and folds nothing in at close.
  static Step Load(const std::string& name, int flags, ReadMode mode, Values& loaded) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Closes on every path out.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> owner(db, sqlite3_close_v2);
    if (rc != SQLITE_OK) return FromSqlite(db, rc);
    sqlite3_extended_result_codes(db, 1);
    // Alone, waiting is for another reader's moment; a shared index means a program keeps the
    // file open, so the shared read is tried at once.
    const bool wait = mode != ReadMode::Alone || !PathExists(WithSuffix(name, "-shm"));
    sqlite3_busy_timeout(db, wait ? kBusyTimeoutMs : 0);
    if (mode == ReadMode::Alone) {
      if (sqlite3_db_readonly(db, "main") == 1) {
        return {Outcome::Unavailable, "it is read-only, and its log cannot be read without making an index beside it",
                SQLITE_READONLY};
      }
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      if (const int mode_rc = RunSql(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA query_only=1");
          mode_rc != SQLITE_OK) {
        return FromSqlite(db, mode_rc);
      }
    }
    Step result = QuickCheck(db);
    bool fresh = false;
    if (result.outcome == Outcome::Ok) result = CheckSchema(db, fresh);
    if (result.outcome == Outcome::Ok && !fresh) result = LoadRows(db, loaded);
    return result;
  }

  static std::string ReadProblem(const Step& step) {
    const int primary = step.code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      return "it is busy: another program is using it (" + step.reason + "); try again";
    }
    return "cannot be read (" + step.reason + ")";
  }

  static Step Attach(PrefsStore& store, Values& loaded) {
    if (Status folder = EnsureFolder(store.file_.parent_path()); !folder) return Unavailable(folder.Error());
    if (Status made = EnsureFile(store.file_); !made) return Unavailable(made.Error());

    // No create flag: the file exists by now, and SQLite must not make one with a wider mode.
    // No following a link either, should one take the file's place after the check above.
    const int rc = sqlite3_open_v2(store.file_.c_str(), &store.db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      Step failed = Unavailable(SqliteText(store.db_, rc));
      Close(store);
      return failed;
    }
    // Each save checks that the path still names this file.
    store.file_id_ = FileIdOf(store.file_);
    if (!store.file_id_) return Unavailable("it went away as it was opened");
    sqlite3* db = store.db_;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The log is kept short (see kLogLimitBytes); SQLite's own fold at 50 pages is for a log
    // whose fold after a save was put off by a reader.
    const std::string tuning = "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=50; PRAGMA journal_size_limit=" +
                               std::to_string(kLogLimitBytes);
    if (const int sync_rc = RunSql(db, tuning.c_str()); sync_rc != SQLITE_OK) return FromSqlite(db, sync_rc);

    // The first read also rolls back a save that was cut short, before anything is judged.
    Step result = QuickCheck(db);
    if (result.outcome != Outcome::Ok) return result;
    bool fresh = false;
    result = CheckSchema(db, fresh);
    if (result.outcome != Outcome::Ok) return result;

    if (!fresh) {
      result = LoadRows(db, loaded);
      if (result.outcome != Outcome::Ok) return result;
    }

    // Only now may the file be written: a bad one is moved aside byte for byte. With a
    // write-ahead log a save appends to one file and syncs it once; with synchronous=FULL
    // that sync is at every commit, so a finished save outlives a power cut.
    if (const int mode_rc = RunSql(db, "PRAGMA journal_mode=WAL"); mode_rc != SQLITE_OK) {
      return FromSqlite(db, mode_rc);
    }
    if (fresh) {
      if (const int create_rc = RunSql(db, kCreateTableSql); create_rc != SQLITE_OK) {
        return FromSqlite(db, create_rc);
      }
    }
    return {};
  }

  static Step QuickCheck(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    if (check.PrepareResult() != SQLITE_OK) return FromSqlite(db, check.PrepareResult());
    std::string first;
    int rows = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      if (rows++ == 0) first = ColumnText(check.get(), 0);
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    if (rows != 1 || first != "ok") {
      if (first.size() > 200) first.resize(200);
      return Corrupt("integrity check failed: " + first);
    }
    return {};
  }

  // An empty database is a first launch; otherwise it must hold exactly our table.
  static Step CheckSchema(sqlite3* db, bool& fresh) {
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
      const bool no_sql = sqlite3_column_type(schema.get(), 2) == SQLITE_NULL;
      const std::string sql = ColumnText(schema.get(), 2);
      if (type == "table" && name == "prefs" && sql == kCreateTableSql) {
        table_ok = true;
      } else if (type == "index" && name == kAutoIndexName && no_sql) {
        index_ok = true;
      } else if (stray.empty()) {
        stray = type + " " + name;
      }
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    fresh = rows == 0;
    if (fresh || (rows == 2 && table_ok && index_ok)) return {};
    if (stray.size() > 200) stray.resize(200);
    return Corrupt(stray.empty() ? "wrong schema" : "wrong schema: unexpected " + stray);
  }

  static Step LoadRows(sqlite3* db, Values& loaded) {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (select.PrepareResult() != SQLITE_OK) return FromSqlite(db, select.PrepareResult());
    sqlite3_stmt* row = select.get();
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return BadRow("a key is not text");
      std::string key = ColumnText(row, 0);
      if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return BadRow("a type is not a number");
      const sqlite3_int64 type = sqlite3_column_int64(row, 1);
      const int value_type = sqlite3_column_type(row, 2);
      if (type == kTypeInt) {
        if (value_type != SQLITE_INTEGER) return BadRow("an int value is not an integer");
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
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
    if (rc != SQLITE_DONE) return FromSqlite(db, rc);
    return {};
  }

  static Step BadRow(const std::string& what) { return Corrupt("unreadable row: " + what); }

  // Finite floats are stored as REAL; NaN, which SQLite cannot hold as a number, as text.
  static bool ReadFloat(sqlite3_stmt* row, float& value) {
    switch (sqlite3_column_type(row, 2)) {
      case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(row, 2);
        if (std::isfinite(number) && std::fabs(number) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(number);
        return true;
      }
      case SQLITE_INTEGER:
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
};

PrefsStore::~PrefsStore() {
  if (db_ == nullptr) return;
  if (!StillItsFile()) {
    LetGo();  // nothing to fold the log into
    return;
  }
  (void)Checkpoint();  // a failure is logged, and the log keeps the saves meanwhile
  sqlite3_close_v2(db_);
}

bool PrefsStore::StillItsFile() const { return file_id_.has_value() && FileIdOf(file_) == file_id_; }

// Closing must neither fold the log into the gone file nor delete the log and index by name,
// since those names may now be another file's (SQLite's own check for a moved file looks at
// the inode alone). Side files still ours at those names belong to the gone file: left there,
// the next file opened would take in the gone one's log.
void PrefsStore::LetGo() {
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
  file_id_.reset();
  const std::pair<const char*, std::optional<FileId>*> sides[] = {{"-wal", &log_id_}, {"-shm", &index_id_}};
  for (const auto& [suffix, id] : sides) {
    const std::filesystem::path side = WithSuffix(file_, suffix);
    if (id->has_value() && FileIdOf(side) == *id) ::unlink(side.c_str());
    id->reset();
  }
}

void PrefsStore::RememberSideFiles() {
  log_id_ = FileIdOf(WithSuffix(file_, "-wal"));
  index_id_ = FileIdOf(WithSuffix(file_, "-shm"));
}

void PrefsStore::FoldLogIfLong() {
  if (FileSizeOf(WithSuffix(file_, "-wal")) <= kLogLimitBytes) return;
  // A reader or another writer only puts the fold off to the next save; a frame is not kept
  // waiting for it, nor is a save failed.
  sqlite3_busy_timeout(db_, 0);
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Status PrefsStore::Checkpoint() {
  if (db_ == nullptr) return {};
  // TRUNCATE leaves an empty log behind, so the file alone holds every save.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return {};
  const std::string message = "prefs: cannot fold the log into " + file_.string() + ": " + SqliteText(db_, rc);
  log_.Write(message);
  return Fail(message);
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file, Log& log) {
  std::unique_ptr<PrefsStore> store(new PrefsStore(file, log));
  PrefsOpener::Open(*store, false);
  return store;
}

Result<std::vector<PrefsEntry>> PrefsStore::Read(const std::filesystem::path& file) {
  return PrefsOpener::Read(file);
}

// [SECTION] Values --------------------------------------------------------------------

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t PrefsStore::GetInt(std::string_view key, int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : fallback;
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(fallback);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_.emplace(key);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_.emplace(key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_.emplace(key);
}

// Marked even when missing here: the file may still hold it after a launch that could not read it.
void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  cleared_ = true;
}

// [SECTION] Saving --------------------------------------------------------------------

Status PrefsStore::Save() {
  const auto fail = [this](const std::string& reason) -> Status {
    const std::string message = "prefs: cannot save " + file_.string() + ": " + reason;
    log_.Write(message);
    return Fail(message);
  };
  if (db_ != nullptr && !StillItsFile()) {
    // Removed (its folder too, perhaps) or replaced: a new file holds none of the game's
    // values, and another's may hold others, so every value goes in.
    log_.Write("prefs: " + file_.string() + " was removed or replaced while open; opening it again and " +
               "writing every value to it");
    for (const auto& [key, value] : values_) dirty_.insert(key);
    LetGo();
  }
  if (db_ == nullptr) PrefsOpener::Open(*this, true);
  if (db_ == nullptr) return fail(unavailable_reason_);
  // A failed save may have left a long log behind; folded, it gives its room back.
  FoldLogIfLong();
  const auto fail_sql = [this, &fail](int rc) {
    const std::string reason = SqliteText(db_, rc);
    if (sqlite3_get_autocommit(db_) == 0) RunSql(db_, "ROLLBACK");
    return fail(reason);
  };

  // IMMEDIATE takes the write lock up front, so the save cannot deadlock halfway.
  if (const int rc = RunSql(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return fail_sql(rc);
  if (cleared_) {
    if (const int rc = RunSql(db_, "DELETE FROM prefs"); rc != SQLITE_OK) return fail_sql(rc);
  }
  Statement insert(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
  if (insert.PrepareResult() != SQLITE_OK) return fail_sql(insert.PrepareResult());
  Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
  if (erase.PrepareResult() != SQLITE_OK) return fail_sql(erase.PrepareResult());
  for (const std::string& key : dirty_) {
    const auto found = values_.find(key);
    if (found == values_.end() && cleared_) continue;  // already gone with the rest
    sqlite3_stmt* stmt = found == values_.end() ? erase.get() : insert.get();
    sqlite3_reset(stmt);
    // Neither set is touched during the save, so their bytes can be bound without copies.
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (found == values_.end()) {
      // The key alone is bound.
    } else if (const auto* int_value = std::get_if<int32_t>(&found->second)) {
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeInt);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, *int_value);
    } else if (const auto* float_value = std::get_if<float>(&found->second)) {
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeFloat);
      if (rc == SQLITE_OK) {
        if (std::isnan(*float_value)) {
          const char* text = std::signbit(*float_value) ? "-nan" : "nan";
          rc = sqlite3_bind_text(stmt, 3, text, -1, SQLITE_STATIC);
        } else {
          rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*float_value));
        }
      }
    } else {
      const auto& text = std::get<std::string>(found->second);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeString);
      if (rc == SQLITE_OK) {
        rc = sqlite3_bind_text64(stmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    if (rc != SQLITE_OK) return fail_sql(rc);
    if (rc = sqlite3_step(stmt); rc != SQLITE_DONE) return fail_sql(rc);
  }
  sqlite3_reset(insert.get());
  sqlite3_reset(erase.get());
  if (const int rc = RunSql(db_, "COMMIT"); rc != SQLITE_OK) return fail_sql(rc);
  dirty_.clear();
  cleared_ = false;
  RememberSideFiles();
  FoldLogIfLong();
  return {};
}

std::vector<PrefsEntry> PrefsStore::Entries() const { return PrefsOpener::EntriesOf(values_); }

}  // namespace lagoon
