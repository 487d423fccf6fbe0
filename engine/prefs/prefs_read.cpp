// Reading the store without changing anything on disk, for the tool's list and get.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/prefs/prefs_store.h"
#include "engine/prefs/store_files.h"
#include "engine/prefs/store_sqlite.h"

namespace lagoon {
namespace {

using namespace store_sqlite;

enum class ReadMode { Immutable, Alone, Shared };

// Opens `name` for reading only and loads its rows into `loaded`. Alone, it holds the file
// exclusively for the read (SQLite locks so only on a file opened for writing), with the
// log's index in memory, writes nothing and folds nothing in at close.
Step Load(const std::string& name, int flags, ReadMode mode, Values& loaded) {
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
  Step result = IntegrityCheck(db);
  bool fresh = false;
  if (result.outcome == Outcome::Ok) result = CheckSchema(db, fresh);
  if (result.outcome == Outcome::Ok && !fresh) result = LoadRows(db, loaded);
  return result;
}

std::string ReadProblem(const Step& step) {
  const int primary = step.code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    return "it is busy: another program is using it (" + step.reason + "); try again";
  }
  return "cannot be read (" + step.reason + ")";
}

}  // namespace

Result<std::vector<PrefsEntry>> PrefsStore::Read(const std::filesystem::path& file) {
  const auto fail = [&file](const std::string& reason) -> Result<std::vector<PrefsEntry>> {
    return Fail(file.string() + ": " + reason);
  };
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    return fail(errno == ENOENT ? "no save store there" : std::strerror(errno));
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

}  // namespace lagoon
