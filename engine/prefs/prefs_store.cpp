// The preference store on SQLite: opening (and setting a bad file aside), values, saving.
// Reading only is prefs_read.cpp; checking and loading a file, store_sqlite.cpp; the file
// system work under it (folders, modes, moving aside), store_files.cpp.
//
// [SECTION] Opening and loading
// [SECTION] Values
// [SECTION] Saving
#include "engine/prefs/prefs_store.h"

#include "engine/prefs/store_files.h"
#include "engine/prefs/store_sqlite.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace lagoon {

using namespace store_sqlite;

// [SECTION] Opening and loading -------------------------------------------------------

// Opening and loading, kept out of the header so it needs no SQLite types.
class PrefsOpener {
 public:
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
    Step result = IntegrityCheck(db);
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
  Status saved = SaveChanges();
  if (saved && after_save_) after_save_();
  return saved;
}

Status PrefsStore::SaveChanges() {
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

std::vector<PrefsEntry> PrefsStore::Entries() const { return EntriesOf(values_); }

}  // namespace lagoon
