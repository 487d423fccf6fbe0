// Reading a store that has a write-ahead log beside it: the rows in the log are read, and
// nothing in the folder changes, also while the game has the store open.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "engine/prefs/prefs_store.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each file in the folder: its size, modification time (to the nanosecond), mode, and a hash
// of its bytes (short to print when they differ).
using Listing = std::map<std::string, std::tuple<off_t, long, long, unsigned, size_t>>;

Listing ListFolder(const fs::path& dir) {
  Listing listing;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat info {};
    ::lstat(entry.path().c_str(), &info);
    listing[entry.path().filename().string()] = {info.st_size, static_cast<long>(info.st_mtim.tv_sec),
                                                 info.st_mtim.tv_nsec, info.st_mode & 07777u,
                                                 std::hash<std::string>{}(ReadBytes(entry.path()))};
  }
  return listing;
}

std::string ValueOf(const std::vector<PrefsEntry>& entries, const std::string& key) {
  for (const PrefsEntry& entry : entries) {
    if (entry.key == key) return entry.text;
  }
  return "(missing)";
}

constexpr const char* kLogOnly = "written to the log alone";

// The store as a game stopped short leaves it: the file, and a log holding the last save.
void MakeStoreWithALog(const fs::path& dir) {
  const fs::path source = dir / "source" / kPrefsFileName;
  Log log;
  auto store = PrefsStore::Open(source, log);
  store->SetInt("coins", 10);
  ASSERT_TRUE(store->Save());
  ASSERT_TRUE(store->Checkpoint());
  store->SetString("note", kLogOnly);
  store->SetInt("coins", 11);
  ASSERT_TRUE(store->Save());
  // A copy taken while it is open, without the index SQLite keeps in memory beside it.
  fs::create_directories(dir / "stopped");
  WriteBytes(dir / "stopped" / kPrefsFileName, ReadBytes(source));
  WriteBytes(dir / "stopped" / "prefs.db-wal", ReadBytes(fs::path(source.string() + "-wal")));
}

TEST(PrefsReadTest, LogWithoutIndexIsReadAndNothingChanges) {
  ScopedTempDir dir("lagoon-prefs-read-log");
  ASSERT_NO_FATAL_FAILURE(MakeStoreWithALog(dir.Path()));
  const fs::path folder = dir.Path() / "stopped";
  const fs::path file = folder / kPrefsFileName;
  ASSERT_GT(fs::file_size(folder / "prefs.db-wal"), 0u);
  ASSERT_EQ(ReadBytes(file).find(kLogOnly), std::string::npos) << "the note reached the file itself";
  const Listing before = ListFolder(folder);

  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE("read " + std::to_string(read));
    const Result<std::vector<PrefsEntry>> entries = PrefsStore::Read(file);
    ASSERT_TRUE(entries) << entries.Error();
    EXPECT_EQ(ValueOf(*entries, "note"), kLogOnly);
    EXPECT_EQ(ValueOf(*entries, "coins"), "11");
    EXPECT_EQ(entries->size(), 2u);
    EXPECT_FALSE(fs::exists(folder / "prefs.db-shm"));
    EXPECT_EQ(ListFolder(folder), before);
  }
}

// The game has the store open (and another program is halfway through a save): a read gets
// the last save that finished, and the game saves on afterwards.
TEST(PrefsReadTest, StoreHeldOpenGivesTheLastFinishedSave) {
  ScopedTempDir dir("lagoon-prefs-read-held");
  const fs::path file = dir.Path() / kPrefsFileName;
  Log log;
  auto game = PrefsStore::Open(file, log);
  game->SetInt("coins", 10);
  ASSERT_TRUE(game->Save());
  game->SetInt("coins", 12);
  ASSERT_TRUE(game->Save());

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('unfinished', 0, 1)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  const Result<std::vector<PrefsEntry>> during = PrefsStore::Read(file);
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  ASSERT_TRUE(during) << during.Error();
  EXPECT_EQ(ValueOf(*during, "coins"), "12");
  EXPECT_EQ(during->size(), 1u);

  game->SetInt("coins", 13);
  ASSERT_TRUE(game->Save());
  const Result<std::vector<PrefsEntry>> after = PrefsStore::Read(file);
  ASSERT_TRUE(after) << after.Error();
  EXPECT_EQ(ValueOf(*after, "coins"), "13");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

// Another program holds the store with a log and no index beside it (it keeps the index in
// its own memory): there is no index to read through, so the read says the store is busy,
// and still changes nothing.
TEST(PrefsReadTest, StoreHeldWithoutAnIndexIsReportedBusy) {
  ScopedTempDir dir("lagoon-prefs-read-busy");
  ASSERT_NO_FATAL_FAILURE(MakeStoreWithALog(dir.Path()));
  const fs::path folder = dir.Path() / "stopped";
  const fs::path file = folder / kPrefsFileName;
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM prefs", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  ASSERT_FALSE(fs::exists(folder / "prefs.db-shm"));
  const Listing before = ListFolder(folder);
  const Result<std::vector<PrefsEntry>> entries = PrefsStore::Read(file);
  const Listing after = ListFolder(folder);
  sqlite3_close(holder);
  ASSERT_FALSE(entries);
  EXPECT_NE(entries.Error().find(file.string()), std::string::npos) << entries.Error();
  EXPECT_NE(entries.Error().find("busy"), std::string::npos) << entries.Error();
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace lagoon
