// Saves that meet trouble while the store is open: its folder removed, its file replaced by
// another program, a save failing halfway through its transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file from a connection of its own; SQLite's result code.
int RunOn(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(path.c_str(), &db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

bool Mentions(const std::string& line, const std::string& what) { return line.find(what) != std::string::npos; }

TEST(PrefsSaveTroubleTest, RemovedFolderIsMadeAgainWithEveryValue) {
  ScopedTempDir root("lagoon-prefs-gone");
  const fs::path data = root.Path() / "data";
  const fs::path file = data / kPrefsFileName;
  Log log;
  auto store = PrefsStore::Open(file, log);
  store->SetInt("coins", 10);
  store->SetFloat("food", 0.5f);
  store->SetString("name", "Flip");
  ASSERT_TRUE(store->Save());

  fs::remove_all(data);
  store->SetInt("coins", 11);  // the only change since the last save
  const mode_t old_mask = ::umask(0);  // the modes must not depend on the caller's umask
  const Status saved = store->Save();
  ::umask(old_mask);
  ASSERT_TRUE(saved) << saved.Error();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Mentions(log.Lines()[0], file.string())) << log.Lines()[0];
  EXPECT_TRUE(Mentions(log.Lines()[0], "removed or replaced")) << log.Lines()[0];
  EXPECT_EQ(ModeOf(data), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);

  // Saving on works as usual, and what a new launch finds is every value.
  store->SetInt("later", 1);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(log.Lines().size(), 1u);
  store.reset();
  Log reopen_log;
  auto reopened = PrefsStore::Open(file, reopen_log);
  EXPECT_TRUE(reopen_log.Lines().empty()) << reopen_log.Lines()[0];
  EXPECT_EQ(reopened->GetInt("coins"), 11);
  EXPECT_EQ(reopened->GetFloat("food"), 0.5f);
  EXPECT_EQ(reopened->GetString("name"), "Flip");
  EXPECT_EQ(reopened->GetInt("later"), 1);
}

// The folder cannot be made again at once: the values wait in memory, and all of them go in
// when it can.
TEST(PrefsSaveTroubleTest, RemovedFolderThatCannotBeMadeYetGetsEveryValueLater) {
  ScopedTempDir root("lagoon-prefs-blocked");
  const fs::path data = root.Path() / "data";
  const fs::path file = data / kPrefsFileName;
  Log log;
  auto store = PrefsStore::Open(file, log);
  store->SetInt("coins", 10);
  store->SetString("name", "Flip");
  ASSERT_TRUE(store->Save());

  fs::remove_all(data);
  WriteBytes(data, "a file where the folder was");
  store->SetInt("coins", 11);
  EXPECT_FALSE(store->Save());
  EXPECT_TRUE(store->InMemoryOnly());
  ASSERT_EQ(log.Lines().size(), 2u);  // the file gone, and the save that failed
  EXPECT_TRUE(Mentions(log.Lines()[1], file.string())) << log.Lines()[1];

  fs::remove(data);
  ASSERT_TRUE(store->Save());
  store.reset();
  Log reopen_log;
  auto reopened = PrefsStore::Open(file, reopen_log);
  EXPECT_EQ(reopened->GetInt("coins"), 11);
  EXPECT_EQ(reopened->GetString("name"), "Flip");
}

struct Replacement {
  const char* name;
  bool with_log;  // its rows wait in a write-ahead log of its own
};

class ReplacedFile : public testing::TestWithParam<Replacement> {};

void PrintTo(const Replacement& c, std::ostream* out) { *out << c.name; }

// Another program puts its own store where the file was: it is opened as a launch would open
// it, the game's values winning, and its other rows kept.
TEST_P(ReplacedFile, IsOpenedAsALaunchWouldWithTheGameValuesWinning) {
  const Replacement& c = GetParam();
  ScopedTempDir root("lagoon-prefs-replaced");
  const fs::path file = root.Path() / kPrefsFileName;
  Log log;
  auto store = PrefsStore::Open(file, log);
  store->SetInt("mine", 1);
  store->SetInt("shared", 1);
  ASSERT_TRUE(store->Save());

  const fs::path other = root.Path() / "other" / kPrefsFileName;
  {
    Log other_log;
    auto theirs = PrefsStore::Open(other, other_log);
    theirs->SetInt("shared", 5);
    theirs->SetInt("theirs", 7);
    ASSERT_TRUE(theirs->Save());
    if (c.with_log) {
      // A copy taken while it is open: the rows are in the log alone.
      WriteBytes(root.Path() / "their.db", ReadBytes(other));
      WriteBytes(root.Path() / "their.db-wal", ReadBytes(fs::path(other.string() + "-wal")));
      ASSERT_GT(fs::file_size(root.Path() / "their.db-wal"), 0u);
    }
  }
  if (!c.with_log) WriteBytes(root.Path() / "their.db", ReadBytes(other));
  fs::rename(root.Path() / "their.db", file);
  if (c.with_log) fs::rename(root.Path() / "their.db-wal", file.string() + "-wal");

  store->SetInt("mine", 2);
  const Status saved = store->Save();
  ASSERT_TRUE(saved) << saved.Error();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Mentions(log.Lines()[0], "removed or replaced")) << log.Lines()[0];
  EXPECT_EQ(store->GetInt("theirs"), 7);  // read as a launch reads it
  store.reset();

  Log reopen_log;
  auto reopened = PrefsStore::Open(file, reopen_log);
  EXPECT_TRUE(reopen_log.Lines().empty()) << reopen_log.Lines()[0];
  EXPECT_EQ(reopened->GetInt("mine"), 2);
  EXPECT_EQ(reopened->GetInt("shared"), 1);  // the game holds it: its value wins
  EXPECT_EQ(reopened->GetInt("theirs"), 7);
  EXPECT_EQ(reopened->Entries().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplacedFile,
                         testing::Values(Replacement{"PlainFile", false}, Replacement{"FileWithItsLog", true}),
                         [](const testing::TestParamInfo<Replacement>& row) { return std::string(row.param.name); });

// The save fails after its BEGIN, inside the transaction: it must roll back, or it keeps the
// write lock (no one else can write) and never saves again.
TEST(PrefsSaveTroubleTest, SaveFailingMidwayRollsBackAndSavesAgainLater) {
  ScopedTempDir root("lagoon-prefs-midway");
  const fs::path file = root.Path() / kPrefsFileName;
  Log log;
  auto store = PrefsStore::Open(file, log);
  store->SetInt("level", 1);
  ASSERT_TRUE(store->Save());

  ASSERT_EQ(RunOn(file, "CREATE TRIGGER no_x BEFORE INSERT ON prefs WHEN NEW.key = 'X' "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"),
            SQLITE_OK);
  // Written in key order: "A" goes in before "X" fails.
  store->SetInt("A", 1);
  store->SetInt("level", 2);
  store->SetInt("X", 1);
  const Status failed = store->Save();
  ASSERT_FALSE(failed);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(failed.Error(), log.Lines()[0]);
  EXPECT_TRUE(Mentions(log.Lines()[0], file.string())) << log.Lines()[0];

  // Another connection can write at once: no lock was left behind.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 0);
  EXPECT_EQ(sqlite3_exec(other, "DROP TRIGGER no_x", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  sqlite3_close(other);
  {
    Log reader_log;
    auto reader = PrefsStore::Open(file, reader_log);
    EXPECT_EQ(reader->GetInt("level"), 1);
    EXPECT_FALSE(reader->HasKey("A")) << "half of the failed save reached the file";
  }

  const Status saved = store->Save();
  ASSERT_TRUE(saved) << saved.Error();
  store.reset();
  Log reopen_log;
  auto reopened = PrefsStore::Open(file, reopen_log);
  EXPECT_TRUE(reopen_log.Lines().empty()) << reopen_log.Lines()[0];
  EXPECT_EQ(reopened->GetInt("level"), 2);
  EXPECT_EQ(reopened->GetInt("A"), 1);
  EXPECT_EQ(reopened->GetInt("X"), 1);
}

}  // namespace
}  // namespace lagoon
