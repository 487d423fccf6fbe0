// The persistent preference store: a flat set of typed key/value pairs (int, float, string)
// kept in memory and written to one SQLite file on Save(). A save is one transaction that
// writes only the keys set or deleted since the last save, so a crash or power loss leaves
// either the previous save or the new one, and rows the game never touched stay as they are.
// Saves go through a write-ahead log synced at every commit, folded into the file at quit and
// whenever it has grown past a few pages, so it never fills a small volume.
// A file that cannot be read is moved aside and the store starts empty, as on a first launch;
// a location that cannot be used (locked, unwritable, a symbolic link) leaves the store
// working in memory, and each later save tries the file again. A file removed or replaced
// while the store is open is noticed at the next save, which opens it again and writes every
// value to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/result.h"
#include "engine/prefs/store_files.h"

struct sqlite3;

namespace lagoon {

// The store's file name inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

enum class PrefsType { Int, Float, String };

struct PrefsEntry {
  std::string key;
  PrefsType type = PrefsType::Int;
  std::string text;  // the value as text; floats with enough digits to read back exactly
};

class PrefsStore {
 public:
  // Opens (or creates) the store at `file`; never fails. `log` must outlive the store.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file, Log& log);

  // Every entry of the store at `file`, sorted by key, read without writing, creating or
  // moving anything; a missing, unreadable or linked file is an error naming it. A log left
  // beside the file (the game running, or stopped short) is read with it; while another
  // program holds the file so that it cannot be read unchanged, the error says it is busy.
  static Result<std::vector<PrefsEntry>> Read(const std::filesystem::path& file);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // True when a value of any type is stored under `key`.
  bool HasKey(std::string_view key) const;

  // The int under `key`, or `fallback` when missing or of another type.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  // The float under `key`, or `fallback` when missing or of another type.
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // The string under `key`, or `fallback` when missing or of another type.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;

  // Stores an int in memory, replacing any value under `key`.
  void SetInt(std::string_view key, int32_t value);
  // Stores a float in memory, replacing any value under `key`.
  void SetFloat(std::string_view key, float value);
  // Stores a string in memory, replacing any value under `key`.
  void SetString(std::string_view key, std::string_view value);

  // Removes `key` from memory (no-op when missing).
  void DeleteKey(std::string_view key);
  // Removes every key from memory.
  void DeleteAll();

  // Writes the keys set or deleted since the last save in one transaction (after DeleteAll,
  // clears the file first); other rows are left alone. When the file could not be used, or its
  // path no longer names the file opened (removed with its folder, or replaced), it is opened
  // again first, and the values in memory win over the ones it holds; after a removal or
  // replacement every value is written, and one log line says so. On failure the file keeps
  // its previous content, one log line says why, and the Status carries that line; the next
  // save tries again, folding a long log first so that it can find room.
  Status Save();

  // Runs after each save that succeeded (in the browser, the data folder is copied to the
  // page's lasting storage then); empty: nothing.
  void SetAfterSave(std::function<void()> after_save) { after_save_ = std::move(after_save); }

  // Folds the write-ahead log into the file (at quit, and when the store closes), so the file
  // alone holds every save. A failure is one log line and the Status; the saves stay safe in
  // the log, and SQLite folds it in when the file is next opened.
  Status Checkpoint();

  // Every key with its type and value as text, sorted by key.
  std::vector<PrefsEntry> Entries() const;

  // The store's file, as given to Open().
  const std::filesystem::path& File() const { return file_; }

  // True when the file could not be used; the next Save() tries it again.
  bool InMemoryOnly() const { return db_ == nullptr; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  PrefsStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

  // True when the path still names the file the connection has open.
  bool StillItsFile() const;
  // Closes a connection whose file is gone, touching nothing by name but side files of its own.
  void LetGo();
  // Notes which log and index files are the connection's own.
  void RememberSideFiles();
  // Folds a log grown past a few pages into the file and cuts it back, without waiting.
  void FoldLogIfLong();
  // Save() but the hook after it.
  Status SaveChanges();

  std::filesystem::path file_;
  Log& log_;
  sqlite3* db_ = nullptr;
  std::string unavailable_reason_;  // why db_ is null, for Save()'s log line
  std::function<void()> after_save_;
  std::optional<FileId> file_id_;   // the file db_ has open
  std::optional<FileId> log_id_;    // its log and index, as last seen
  std::optional<FileId> index_id_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // set or deleted since the last save
  bool cleared_ = false;                      // DeleteAll() since the last save

  friend class PrefsOpener;
};

}  // namespace lagoon
