// Prefs store tests: typed values, saving, bad and unwritable files, moving aside.
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/base/decimal.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, removed afterwards.
class PrefsStoreTest : public testing::Test {
 protected:
  // The store file itself is not created here, only its folder, so a test that opens the store
  // first meets a missing file and one that needs bad bytes can write them beforehand.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lagoon-prefs-XXXXXX").string();
    // mkdtemp puts the real name over the six X's in this very buffer, so the string must be
    // writable and may be copied to dir_ only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / kPrefsFileName;
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The store goes on writing to this log after opening, for instance when a save fails, so the
  // caller's Log has to outlive the store. Tests declare the log first, which makes it the later
  // of the two to be destroyed.
  std::unique_ptr<PrefsStore> OpenStore(Log& log) const { return PrefsStore::Open(file_, log); }

  fs::path dir_;
  fs::path file_;
};

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file,
// so tests that care about the difference ask fs::exists as well.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content and keeps no old tail when the new bytes are shorter. It makes no
// folders and reports no failure, so the parent has to exist already.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives 0 when the path cannot be read, which no expected mode here equals. The mask drops the
// file type bits, so a plain file of mode 0600 compares equal to 0600u. Because stat follows
// links, a link gives its target's mode.
unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// The same count and seed give the same bytes again within a run, so a test can tell its files
// apart by seed. The distribution is over int because the standard does not allow one over char.
std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(random));
  return bytes;
}

// Runs SQL on a database file directly, the way another program might have written it.
void RunRawSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // SQLite owns the error text, so it is copied before being freed; it is null when the SQL
  // succeeded.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  // Checked last so that the connection is closed even when the SQL failed; a connection left open
  // could hold a lock on the file under test. A failure here returns from this helper alone, and
  // the calling test runs on.
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The value column has no declared type, so SQLite keeps a value in the form it was given: a 5
// stays an integer even in a row marked as a string. The text primary key gets an index of its own
// beside the table, which the case with a missing index row depends on. In the type column 0 is an
// int, 1 a float and 2 a string.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);";

TEST_F(PrefsStoreTest, RoundTripsEveryTypeThroughSaveAndReopen) {
  const std::vector<int32_t> ints = {0, 1, -1, 42, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     0.1f,
                                     1.0f / 3.0f,
                                     -12345.678f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The string with a NUL inside is built with its length, 4 + 1 + 3 = 8 characters, since a
  // conversion from the bare literal would stop at the NUL.
  const std::vector<std::string> strings = {"",
                                            "hello",
                                            std::string("with\0nul", 8),
                                            "\xff\xfe not utf-8 \x80",
                                            "quotes ' \" and ; DROP TABLE prefs; --",
                                            "caf\xc3\xa9 \xf0\x9f\x90\xac",
                                            std::string(100000, 'x')};
  {
    Log log;
    auto store = OpenStore(log);
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) store->SetString("str" + std::to_string(i), strings[i]);
    // A store that cut keys at the first NUL would file this one under "odd", which the HasKey
    // check after reopening rules out. The length is 3 + 1 + 3 = 7.
    store->SetString(std::string("odd\0key", 7), "a");
    store->SetString("", "empty key");
    // NaN stays out of the list because only its being a NaN is checked, not its bits. SQLite
    // turns a bound NaN into NULL, which a NOT NULL column refuses, so it cannot be stored as an
    // ordinary double.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(log.Lines().empty());
  }
  // A second log, so that what it holds can come only from reopening.
  Log log;
  auto store = OpenStore(log);
  EXPECT_TRUE(log.Lines().empty());
  for (size_t i = 0; i < ints.size(); ++i) {
    // The fallback 7 is not among the values, so a key lost on the way shows up as a mismatch
    // instead of passing by chance.
    EXPECT_EQ(store->GetInt("int" + std::to_string(i), 7), ints[i]) << "int #" << i;
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    const float got = store->GetFloat("float" + std::to_string(i), 7.0f);
    // Compared as bits because == takes -0.0f and 0.0f for equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(floats[i]))
        << "float #" << i << ": " << got << " vs " << floats[i];
  }
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(store->GetString("str" + std::to_string(i), "fallback"), strings[i]) << "string #" << i;
  }
  EXPECT_EQ(store->GetString(std::string("odd\0key", 7)), "a");
  EXPECT_FALSE(store->HasKey("odd"));
  EXPECT_EQ(store->GetString(""), "empty key");
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));

  // Entries: sorted by key, and the float text reads back to the same bits.
  const std::vector<PrefsEntry> entries = store->Entries();
  // The extra 3 are the key with a NUL, the empty key and "nan": 6 ints + 11 floats + 7 strings +
  // 3 = 27.
  ASSERT_EQ(entries.size(), ints.size() + floats.size() + strings.size() + 3);
  // Strictly less, so this also rules out a key listed twice.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
  for (const PrefsEntry& entry : entries) {
    if (entry.type != PrefsType::Float || entry.key == "nan") continue;
    float parsed = 0.0f;
    // Infinities are words, which a decimal number is not.
    if (entry.text == "inf" || entry.text == "-inf") {
      parsed = entry.text == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    } else {
      ASSERT_TRUE(ParseDecimal(entry.text, parsed)) << entry.key << " = " << entry.text;
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(parsed), std::bit_cast<uint32_t>(store->GetFloat(entry.key)))
        << entry.key << " = " << entry.text;
  }
}

TEST_F(PrefsStoreTest, EntriesGiveTypeAndText) {
  Log log;
  auto store = OpenStore(log);
  // Set out of key order on purpose: the entries must come back as a, b, c whatever the order of
  // the calls.
  store->SetString("b", "two words");
  store->SetInt("a", -5);
  store->SetFloat("c", 0.5f);
  const std::vector<PrefsEntry> entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  EXPECT_EQ(entries[0].type, PrefsType::Int);
  EXPECT_EQ(entries[0].text, "-5");
  EXPECT_EQ(entries[1].key, "b");
  EXPECT_EQ(entries[1].type, PrefsType::String);
  EXPECT_EQ(entries[1].text, "two words");
  EXPECT_EQ(entries[2].key, "c");
  EXPECT_EQ(entries[2].type, PrefsType::Float);
  EXPECT_EQ(entries[2].text, "0.5");
}

TEST_F(PrefsStoreTest, KeyOfAnotherTypeGivesTheFallback) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> set;
    // Which getter should find the value; the other two must give their fallback.
    bool is_int, is_float, is_string;
  };
  const std::vector<Case> cases = {
      {"int", [](PrefsStore& s) { s.SetInt("k", 3); }, true, false, false},
      {"float", [](PrefsStore& s) { s.SetFloat("k", 3.5f); }, false, true, false},
      {"string", [](PrefsStore& s) { s.SetString("k", "3"); }, false, false, true},
  };
  // All nine pairs are tried, a type replaced by itself included. With an int replaced by a
  // string, for example, GetInt must give -9 and not the old 3, and GetString gives "3".
  for (const Case& c : cases) {
    for (const Case& before : cases) {
      SCOPED_TRACE(std::string(before.name) + " replaced by " + c.name);
      Log log;
      auto store = OpenStore(log);
      before.set(*store);
      c.set(*store);
      EXPECT_TRUE(store->HasKey("k"));
      EXPECT_EQ(store->GetInt("k", -9), c.is_int ? 3 : -9);
      EXPECT_EQ(store->GetFloat("k", -9.5f), c.is_float ? 3.5f : -9.5f);
      // The text "3" would convert to a number, yet GetInt and GetFloat give their fallbacks for
      // it: the stored type decides, not whether the value could be read another way.
      EXPECT_EQ(store->GetString("k", "fb"), c.is_string ? "3" : "fb");
      // One entry: a key has a single value across the types, so setting it as another type
      // replaces it and does not add a second row.
      ASSERT_EQ(store->Entries().size(), 1u);
    }
  }
  Log log;
  auto store = OpenStore(log);
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", 11), 11);
  EXPECT_EQ(store->GetFloat("missing", 1.25f), 1.25f);
  EXPECT_EQ(store->GetString("missing", "none"), "none");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
}

TEST_F(PrefsStoreTest, ChangesReachTheFileOnlyOnSave) {
  Log log;
  auto writer = OpenStore(log);
  writer->SetInt("coins", 10);
  writer->SetString("name", "Flip");
  EXPECT_EQ(writer->GetInt("coins"), 10);
  // A second store on the same file reads what is on disk, so the writer's unsaved keys must be
  // absent from it although the writer itself already returns them.
  EXPECT_FALSE(OpenStore(log)->HasKey("coins"));

  ASSERT_TRUE(writer->Save());
  writer->SetInt("coins", 20);  // after the save: not on disk yet
  writer->SetInt("extra", 1);
  {
    auto reader = OpenStore(log);
    EXPECT_EQ(reader->GetInt("coins"), 10);
    EXPECT_EQ(reader->GetString("name"), "Flip");
    EXPECT_FALSE(reader->HasKey("extra"));
  }
  ASSERT_TRUE(writer->Save());
  auto reader = OpenStore(log);
  EXPECT_EQ(reader->GetInt("coins"), 20);
  EXPECT_EQ(reader->GetInt("extra"), 1);

  // Folding the log in (at quit, and when the store closes) leaves it empty, so the file alone
  // holds every save. The reader keeps the log open, or SQLite would delete it at close anyway.
  const fs::path wal = dir_ / "prefs.db-wal";
  // A log that does not exist counts as empty, since SQLite may remove the file as well as cut it
  // to nothing.
  const auto log_bytes = [&wal] { return fs::exists(wal) ? fs::file_size(wal) : 0u; };
  writer->SetInt("coins", 30);
  ASSERT_TRUE(writer->Save());
  // Without this the zero expected after the checkpoint would prove nothing, as the log might have
  // been empty all along.
  ASSERT_GT(log_bytes(), 0u);
  ASSERT_TRUE(writer->Checkpoint());
  EXPECT_EQ(log_bytes(), 0u) << "Checkpoint() left saves in the log";
  writer->SetInt("coins", 40);
  ASSERT_TRUE(writer->Save());
  ASSERT_GT(log_bytes(), 0u);
  writer.reset();
  EXPECT_EQ(log_bytes(), 0u) << "closing left saves in the log";
  EXPECT_EQ(OpenStore(log)->GetInt("coins"), 40);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsStoreTest, DeletionsPersistAfterSave) {
  Log log;
  {
    auto store = OpenStore(log);
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = OpenStore(log);
    store->DeleteKey("b");
    // Deleting a key that does not exist is no error and must not spoil the save that follows.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("b"));
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = OpenStore(log);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    // Entries are gone from memory at once, but the file changes only with the save, which the
    // next open confirms.
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_TRUE(store->Save());
  }
  auto store = OpenStore(log);
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsStoreTest, FileAndNewFoldersAreOwnerOnly) {
  const mode_t old_mask = ::umask(0);  // the modes must not depend on the caller's umask
  const fs::path nested = dir_ / "one" / "two" / kPrefsFileName;
  Log log;
  {
    // Both "one" and "two" are missing, so the store has to make two levels of folder, and each
    // must come out as 0700.
    auto store = PrefsStore::Open(nested, log);
    store->SetInt("a", 1);
    // EXPECT and not ASSERT: an ASSERT would return from the test here and leave the whole process
    // with a umask of 0.
    EXPECT_TRUE(store->Save());
  }
  ::umask(old_mask);
  EXPECT_EQ(ModeOf(nested), 0600u);
  EXPECT_EQ(ModeOf(dir_ / "one"), 0700u);
  EXPECT_EQ(ModeOf(dir_ / "one" / "two"), 0700u);

  // A file left readable by others is tightened on open.
  WriteBytes(file_, "");
  // The mode is set explicitly because the one a new file gets depends on the umask, which has
  // just been put back.
  ASSERT_EQ(::chmod(file_.c_str(), 0644), 0);
  auto store = OpenStore(log);
  EXPECT_EQ(ModeOf(file_), 0600u);
  EXPECT_TRUE(log.Lines().empty());
}

// Gives the bytes of a real store holding 300 values of 200 characters, 60,000 bytes of values
// alone, so that half the file is still many pages. The bytes are read only once the inner block
// has closed the store, because until then the rows may sit in the log and not in the file.
std::string ValidStoreBytes(const fs::path& dir) {
  const fs::path path = dir / "donor.db";
  Log log;
  {
    auto store = PrefsStore::Open(path, log);
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    EXPECT_TRUE(store->Save().Ok());
  }
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

// Builds a database with plain SQL and hands back its bytes, leaving nothing of it in the folder.
// RunRawSql has closed its connection by the time the file is read, so the file holds everything
// the SQL wrote.
std::string DatabaseBytes(const fs::path& dir, const std::string& sql) {
  const fs::path path = dir / "made.db";
  RunRawSql(path, sql);
  std::string bytes = ReadBytes(path);
  fs::remove(path);
  return bytes;
}

TEST_F(PrefsStoreTest, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
  struct Case {
    const char* name;
    // Returns the bytes to put in the store's place; the folder passed in is for those cases that
    // have to build a database first.
    std::function<std::string(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"random bytes", [](const fs::path&) { return RandomBytes(8192, 1234); }},
      {"short text file", [](const fs::path&) { return std::string("these are not preferences\n"); }},
      {"header then garbage",
       [](const fs::path&) { return std::string("SQLite format 3", 16) + RandomBytes(4080, 99); }},
      {"truncated store",
       [](const fs::path& dir) {
         std::string bytes = ValidStoreBytes(dir);
         // The first page survives with a sound header, so the damage shows only when the file's
         // length or its later pages are looked at.
         bytes.resize(bytes.size() / 2);
         return bytes;
       }},
      {"other schema",
       [](const fs::path& dir) {
         // A perfectly good database, but not a prefs store: it is moved aside like a damaged one
         // instead of having a prefs table added to it.
         return DatabaseBytes(dir, "CREATE TABLE scores(name TEXT, points INTEGER);"
                                   "INSERT INTO scores VALUES('a', 1);");
       }},
      {"prefs table with other columns",
       [](const fs::path& dir) { return DatabaseBytes(dir, "CREATE TABLE prefs(key TEXT, value);"); }},
      {"extra table",
       [](const fs::path& dir) {
         return DatabaseBytes(dir, std::string(kPrefsTable) + "CREATE TABLE more(x);");
       }},
      {"unknown value type",
       [](const fs::path& dir) {
         return DatabaseBytes(dir, std::string(kPrefsTable) + "INSERT INTO prefs VALUES('k', 7, 1);");
       }},
      {"int out of range",
       [](const fs::path& dir) {
         // 4000000000 fits SQLite's 64-bit integer but is above the int32_t maximum of 2147483647,
         // so narrowing it would give another number.
         return DatabaseBytes(dir,
                              std::string(kPrefsTable) + "INSERT INTO prefs VALUES('k', 0, 4000000000);");
       }},
      {"string stored as a number",
       [](const fs::path& dir) {
         return DatabaseBytes(dir, std::string(kPrefsTable) + "INSERT INTO prefs VALUES('k', 2, 5);");
       }},
      {"float out of range",
       [](const fs::path& dir) {
         // 1e300 is an ordinary double but far above the largest float, about 3.4e38.
         return DatabaseBytes(dir, std::string(kPrefsTable) + "INSERT INTO prefs VALUES('k', 1, 1e300);");
       }},
      // The rows whole but the keys' index missing one: a save through that index would drop
      // rows it cannot see, so the store must not be used as it is.
      {"key index missing a row",
       [](const fs::path& dir) {
         const std::string rows = "INSERT INTO prefs VALUES('a', 0, 1);INSERT INTO prefs VALUES('b', 0, 2);";
         // Two databases that differ by one row: this one has a, b and c, the next only a and b,
         // and the index page of the smaller is then put into the larger.
         std::string three = DatabaseBytes(dir, kPrefsTable + rows + "INSERT INTO prefs VALUES('c', 0, 3);");
         const std::string two = DatabaseBytes(dir, kPrefsTable + rows);
         // Page 3 (of 4096 bytes) is the index in both: the one without 'c' in the other's place.
         constexpr size_t kPage = 4096;
         // Should the layout ever have fewer than three pages, the empty result makes the test
         // stop at its check for empty bytes instead of passing on a file that was never damaged.
         if (three.size() < 3 * kPage || two.size() < 3 * kPage) return std::string();
         // Pages count from 1, so page 3 is bytes 8192 to 12287. Afterwards the table still has
         // three rows while its index lists two, and each page is well formed by itself.
         three.replace(2 * kPage, kPage, two.substr(2 * kPage, kPage));
         return three;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder makes the first free number 1 in each case, so the name
    // expected for the moved file holds.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string bad = c.make(dir_);
    ASSERT_FALSE(bad.empty());
    WriteBytes(file_, bad);
    const fs::path moved = dir_ / "prefs.db.corrupt-1";

    Log log;
    {
      auto store = OpenStore(log);
      EXPECT_FALSE(store->InMemoryOnly());
      EXPECT_TRUE(store->Entries().empty());
      ASSERT_EQ(log.Lines().size(), 1u);
      const std::string& line = log.Lines()[0];
      EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
      EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
      // Moved, not repaired or rewritten: the user's old bytes stay whole under the new name.
      EXPECT_EQ(ReadBytes(moved), bad);
      EXPECT_EQ(ModeOf(file_), 0600u);

      store->SetInt("fresh", 5);
      EXPECT_TRUE(store->Save());
      EXPECT_EQ(log.Lines().size(), 1u);
    }
    Log reopen_log;
    auto store = OpenStore(reopen_log);
    EXPECT_EQ(store->GetInt("fresh"), 5);
    EXPECT_TRUE(reopen_log.Lines().empty());
    // The fresh store must pass the same checks at the next open; if it were judged bad in turn,
    // it would have been moved to number 2.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.db.corrupt-2"));
  }
}

TEST_F(PrefsStoreTest, EachCorruptFileKeepsItsOwnName) {
  const std::string first = RandomBytes(3000, 1);
  const std::string second = RandomBytes(5000, 2);
  const std::string third = RandomBytes(100, 3);
  const fs::path one = dir_ / "prefs.db.corrupt-1";
  const fs::path two = dir_ / "prefs.db.corrupt-2";
  const fs::path three = dir_ / "prefs.db.corrupt-3";
  const fs::path four = dir_ / "prefs.db.corrupt-4";

  Log log;
  WriteBytes(file_, first);
  // The returned store is a temporary, closed at the end of this statement, so the next bad file
  // is not written under an open connection.
  OpenStore(log);
  WriteBytes(file_, second);
  OpenStore(log);
  // A side file already using a number keeps that number taken too.
  WriteBytes(dir_ / "prefs.db.corrupt-3-journal", "stray");
  WriteBytes(file_, third);
  OpenStore(log);

  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_NE(log.Lines()[0].find(one.string()), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[1].find(two.string()), std::string::npos) << log.Lines()[1];
  EXPECT_NE(log.Lines()[2].find(four.string()), std::string::npos) << log.Lines()[2];
  EXPECT_EQ(ReadBytes(one), first);
  EXPECT_EQ(ReadBytes(two), second);
  // Number 3 was skipped, not used and lost: only its stray journal exists, and a store moved
  // there would have been paired with a journal that is not its own.
  EXPECT_FALSE(fs::exists(three));
  EXPECT_EQ(ReadBytes(four), third);
}

// SQLite may itself consume a bad journal while judging the file (it always takes a write-ahead
// log), so only a journal it leaves alone, one whose header is zeroed, is kept exactly; what
// matters most is that no old side file is left next to the new store.
TEST_F(PrefsStoreTest, SideFilesDoNotStayWithTheFreshStore) {
  const std::string bad = RandomBytes(4096, 5);
  // The 28 zero bytes are the zeroed header that makes SQLite leave the journal alone, and the 600
  // random ones after them let the test recognise it once moved.
  const std::string journal = std::string(28, '\0') + RandomBytes(600, 6);
  WriteBytes(file_, bad);
  WriteBytes(dir_ / "prefs.db-journal", journal);
  const std::string stray_log = RandomBytes(700, 7);
  WriteBytes(dir_ / "prefs.db-wal", stray_log);
  Log log;
  auto store = OpenStore(log);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(ReadBytes(dir_ / "prefs.db.corrupt-1"), bad);
  EXPECT_TRUE(ReadBytes(dir_ / "prefs.db.corrupt-1-journal") == journal) << "the journal did not move with it";
  // The fresh store keeps a log of its own; the stray one must not be it.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db-journal"));
  EXPECT_NE(ReadBytes(dir_ / "prefs.db-wal"), stray_log);
  store->SetInt("a", 1);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(OpenStore(log)->GetInt("a"), 1);
  // Still the one line from the first open, so opening the fresh store a second time found nothing
  // to complain about.
  EXPECT_EQ(log.Lines().size(), 1u);
}

// A save cut off mid-way leaves frames of no finished save in the log; opening must pass over
// them, not call the store corrupt.
TEST_F(PrefsStoreTest, InterruptedSaveIsRolledBackOnOpen) {
  Log log;
  {
    auto store = OpenStore(log);
    store->SetInt("generation", 1);
    ASSERT_TRUE(store->Save());
  }
  // Taken after the store has closed and folded its log in, so these bytes hold generation 1 in
  // full and serve as the measure of whether the file was touched later.
  const std::string saved = ReadBytes(file_);

  // Another connection writes far more than its cache holds, so pages reach the log before
  // commit; a copy taken then is what a crash would leave behind.
  sqlite3* db = nullptr;
  // The write-ahead mode is recorded in the database file, so this plain connection writes to
  // prefs.db-wal too without asking for it.
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // With room for about two pages in its cache, SQLite has to write changed pages out before the
  // commit. The DELETE matters as well: if these frames were taken as valid, generation 1 would be
  // gone.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN IMMEDIATE; DELETE FROM prefs;", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, 2, ?2)", -1, &insert, nullptr), SQLITE_OK);
  // 500 rows of 500 characters come to 250,000 bytes, comfortably over the 100 KiB that the copied
  // log must exceed further down.
  const std::string filler(500, 'n');
  for (int i = 0; i < 500; ++i) {
    const std::string key = "new" + std::to_string(i);
    // The key dies at the end of each turn, so SQLite is told to copy it; the filler outlives the
    // statement and can be used in place.
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, filler.c_str(), -1, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // A statement must be reset before new values can be bound to it for the next row.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  const fs::path crashed = dir_ / "crashed";
  fs::create_directories(crashed);
  // Copied while the transaction is still open and before the rollback. The log's index file is
  // left out, so the open below has to work out from the log alone which frames belong to a
  // finished save.
  WriteBytes(crashed / kPrefsFileName, ReadBytes(file_));
  WriteBytes(crashed / "prefs.db-wal", ReadBytes(dir_ / "prefs.db-wal"));
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(ReadBytes(crashed / kPrefsFileName), saved) << "the unfinished save reached the file itself";
  ASSERT_GT(ReadBytes(crashed / "prefs.db-wal").size(), 100u * 1024u) << "the copy shows no half-written save";

  auto store = PrefsStore::Open(crashed / kPrefsFileName, log);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  EXPECT_EQ(store->GetInt("generation"), 1);
  // One entry means that neither the DELETE nor any of the 500 inserts took effect.
  EXPECT_EQ(store->Entries().size(), 1u);
  EXPECT_FALSE(fs::exists(crashed / "prefs.db.corrupt-1"));
}

TEST_F(PrefsStoreTest, UnusableLocationKeepsWorkingInMemory) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"data folder is a file",
       [](const fs::path& dir) {
         WriteBytes(dir / "plain-file", "x");
         return dir / "plain-file" / kPrefsFileName;
       }},
      {"parent of data folder is a file",
       [](const fs::path& dir) {
         // Here the folder to be made lies below a plain file, so making it fails one level above
         // the store's own folder.
         WriteBytes(dir / "plain-file", "x");
         return dir / "plain-file" / "deeper" / kPrefsFileName;
       }},
      {"store path is a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "folder.db");
         return dir / "folder.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path path = c.make(dir_);
    Log log;
    auto store = PrefsStore::Open(path, log);
    // The store is still returned and usable; the caller learns of the trouble from this flag and
    // the log line, not from a null pointer.
    EXPECT_TRUE(store->InMemoryOnly());
    EXPECT_EQ(store->File(), path);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(path.string()), std::string::npos) << log.Lines()[0];

    store->SetInt("a", 4);
    store->SetString("b", "kept");
    EXPECT_EQ(store->GetInt("a"), 4);
    EXPECT_EQ(store->GetString("b"), "kept");
    EXPECT_FALSE(store->Save());
    // One line from the open and one from the failed save, so the failure is reported again when
    // values are really at stake.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[1].find(path.string()), std::string::npos) << log.Lines()[1];
    EXPECT_EQ(store->GetInt("a"), 4);
    // A location that cannot be used is not a corrupt store. This matters most for the folder
    // case, where a rename would succeed and carry the user's folder away.
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
  }
}

TEST_F(PrefsStoreTest, FailedSaveKeepsThePreviousContent) {
  struct Case {
    const char* name;
    const char* other_sql;  // what another connection holds during the save
    bool saves;             // the save goes through all the same
  };
  // A writer stops the save at its BEGIN, and it must leave no transaction behind or never
  // save again; with the write-ahead log a reader no longer stops it at all.
  const Case cases[] = {{"writer holds the lock", "BEGIN IMMEDIATE", false},
                        {"reader holds the file", "BEGIN; SELECT count(*) FROM prefs", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log log;
    auto store = OpenStore(log);
    store->SetInt("level", 1);
    ASSERT_TRUE(store->Save());

    // Held for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away. A plain BEGIN takes no lock until the
    // first read, which is why the reader's case needs the SELECT.
    ASSERT_EQ(sqlite3_exec(other, c.other_sql, nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("level", 2);
    store->SetInt("extra", 3);
    // The result is kept and judged later, so that the other connection is released first whatever
    // the outcome.
    const Status saved = store->Save();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (c.saves) {
      EXPECT_TRUE(saved) << saved.Error();
      EXPECT_TRUE(log.Lines().empty());
      Log reopen_log;
      auto reader = OpenStore(reopen_log);
      EXPECT_EQ(reader->GetInt("level"), 2);
      EXPECT_EQ(reader->GetInt("extra"), 3);
      // What follows is only about a save that was refused.
      continue;
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(saved.Error(), log.Lines()[0]);  // the caller gets the line the log got
    EXPECT_NE(log.Lines()[0].find(file_.string()), std::string::npos) << log.Lines()[0];

    {
      Log reopen_log;
      auto reader = OpenStore(reopen_log);
      // Both changes of the refused save are absent, the altered key and the new one, so the file
      // still shows the save before it.
      EXPECT_EQ(reader->GetInt("level"), 1);
      EXPECT_FALSE(reader->HasKey("extra"));
      EXPECT_TRUE(reopen_log.Lines().empty());
    }
    // Once the lock is gone the same store saves again.
    EXPECT_TRUE(store->Save());
    // The value was not set again before the second save: a failed save keeps its changes waiting,
    // and the next one writes them.
    Log reopen_log;
    EXPECT_EQ(OpenStore(reopen_log)->GetInt("level"), 2);
  }
}

// [Sharing the file] -------------------------------------------------------------------

// A value read straight from the file, or "" when the key is missing.
std::string RawValue(const fs::path& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    // If the table is missing, the statement stays null; SQLite then refuses to bind or step it,
    // finalizing it does nothing, and the value stays empty.
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite converts the column to text, so a stored integer 8 comes back as "8" and tests
    // compare strings whatever the type.
    if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  // Closed even when opening failed, since SQLite normally hands out a connection in that case
  // too.
  sqlite3_close(db);
  return value;
}

TEST_F(PrefsStoreTest, LinkedStoreIsNotUsedAndItsTargetIsLeftAlone) {
  struct Case {
    const char* name;
    const char* target_bytes;  // nullptr: the link points nowhere
  };
  for (const Case& c : {Case{"link to a store", ""}, Case{"link to another file", "someone's notes"},
                        Case{"dangling link", nullptr}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    const fs::path target = dir_ / "elsewhere.db";
    if (c.target_bytes != nullptr) {
      WriteBytes(target, c.target_bytes);
      // 0644 on purpose: a store that tightened its file through the link would turn this into
      // 0600, which the mode check below would show.
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read);
    }
    const fs::path link = dir_ / "data" / kPrefsFileName;
    fs::create_symlink(target, link);

    Log log;
    auto store = PrefsStore::Open(link, log);
    EXPECT_TRUE(store->InMemoryOnly());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(link.string()), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find("symbolic link"), std::string::npos) << log.Lines()[0];
    store->SetInt("a", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(PrefsStore::Read(link));
    if (c.target_bytes != nullptr) {
      EXPECT_EQ(ModeOf(target), 0644u);
      EXPECT_EQ(ReadBytes(target), c.target_bytes);
    } else {
      // Opening a dangling link for writing would normally create the file it points to, so the
      // target must still be missing.
      EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_TRUE(fs::is_symlink(link));
    // The link is the only thing in the folder: no log, no journal and no file moved aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), fs::directory_iterator()), 1);
  }
}

TEST_F(PrefsStoreTest, StoreLockedAtLaunchIsTriedAgainAtEachSave) {
  {
    Log log;
    auto store = OpenStore(log);
    store->SetInt("mine", 1);
    // Three keys for three outcomes of the later merge: "mine" is changed while the file is
    // locked, "theirs" is never touched, and "dropped" is deleted.
    store->SetInt("theirs", 5);
    store->SetInt("dropped", 9);
    ASSERT_TRUE(store->Save());
  }
  // Another process holds the file for longer than the store waits (in exclusive locking
  // mode: with the write-ahead log a plain exclusive transaction still lets readers in).
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);

  Log log;
  auto store = OpenStore(log);
  EXPECT_TRUE(store->InMemoryOnly());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(file_.string()), std::string::npos) << log.Lines()[0];
  store->SetInt("mine", 2);
  // The locked file could not be read, so the store has never seen this key. The deletion must be
  // remembered all the same, or the row would return when the file is read at last.
  store->DeleteKey("dropped");
  EXPECT_FALSE(store->Save());  // still held
  EXPECT_TRUE(store->InMemoryOnly());

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // In exclusive locking mode the lock outlasts the rollback, so it is closing the connection that
  // lets the store in.
  sqlite3_close(other);
  store->SetInt("mine", 3);
  // This save first opens the file again, brings in the rows it could not read before, and then
  // writes the waiting changes over them: 3 replaces 1 for "mine", and "dropped" goes.
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(store->InMemoryOnly());
  // The game's values win; what it never touched is read back, not lost.
  EXPECT_EQ(store->GetInt("mine"), 3);
  EXPECT_EQ(store->GetInt("theirs"), 5);
  EXPECT_FALSE(store->HasKey("dropped"));

  Log reopen_log;
  auto reader = OpenStore(reopen_log);
  EXPECT_EQ(reader->GetInt("mine"), 3);
  EXPECT_EQ(reader->GetInt("theirs"), 5);
  EXPECT_FALSE(reader->HasKey("dropped"));
}

TEST_F(PrefsStoreTest, SaveWritesOnlyTheKeysItWasGiven) {
  Log log;
  auto store = OpenStore(log);
  store->SetInt("mine", 1);
  store->SetInt("shared", 1);
  ASSERT_TRUE(store->Save());
  // Someone else writes the file while the store is open.
  RunRawSql(file_, "INSERT INTO prefs VALUES('added', 0, 7); UPDATE prefs SET value = 8 WHERE key = 'shared';");
  // Only "mine" has changed since the last save. The store set "shared" to 1 earlier, and writing
  // that again would undo the other program's 8.
  store->SetInt("mine", 2);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(RawValue(file_, "mine"), "2");
  EXPECT_EQ(RawValue(file_, "added"), "7");
  EXPECT_EQ(RawValue(file_, "shared"), "8");

  store->DeleteAll();
  // Set after DeleteAll, so the save has to clear the table first and insert this key afterwards;
  // the other way round would lose it.
  store->SetInt("fresh", 1);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(RawValue(file_, "added"), "");  // everything goes with DeleteAll
  EXPECT_EQ(RawValue(file_, "fresh"), "1");
}

// Prints the time rather than asserting it; the rows must still be there afterwards.
TEST_F(PrefsStoreTest, SaveBesideAMillionStrayRowsKeepsThem) {
  constexpr int kRows = 1000000;
  RunRawSql(file_, std::string(kPrefsTable) +
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       std::to_string(kRows) + ") INSERT INTO prefs SELECT 'stray' || i, 0, i FROM n;");
  Log log;
  auto store = OpenStore(log);
  ASSERT_FALSE(store->InMemoryOnly()) << (log.Lines().empty() ? "" : log.Lines()[0]);
  store->SetInt("mine", 1);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(store->Save());
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("save beside %d stray rows: %.1f ms\n", kRows, took.count());
  // The last row made stands for the rest: stray1000000 holds 1000000.
  EXPECT_EQ(RawValue(file_, "stray" + std::to_string(kRows)), std::to_string(kRows));
  EXPECT_EQ(RawValue(file_, "mine"), "1");
}

TEST_F(PrefsStoreTest, ReadChangesNothingOnDisk) {
  {
    Log log;
    auto store = OpenStore(log);
    store->SetInt("a", 1);
    store->SetString("b", "two");
    ASSERT_TRUE(store->Save());
  }
  ::chmod(file_.c_str(), 0640);
  // Read once the store has closed, so the file alone holds both values and can be compared byte
  // for byte.
  const std::string bytes = ReadBytes(file_);
  const Result<std::vector<PrefsEntry>> read = PrefsStore::Read(file_);
  ASSERT_TRUE(read) << read.Error();
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].key, "a");
  EXPECT_EQ((*read)[1].text, "two");
  EXPECT_EQ(ReadBytes(file_), bytes);
  // 0640 is not the 0600 that Open would enforce, so an unchanged mode shows that Read does not
  // tighten the file.
  EXPECT_EQ(ModeOf(file_), 0640u);

  WriteBytes(file_, "not a database at all");
  const Result<std::vector<PrefsEntry>> corrupt = PrefsStore::Read(file_);
  ASSERT_FALSE(corrupt);
  EXPECT_NE(corrupt.Error().find(file_.string()), std::string::npos) << corrupt.Error();
  // Where Open would move such a file aside, Read only reports it and leaves it in place.
  EXPECT_EQ(ReadBytes(file_), "not a database at all");

  const fs::path missing = dir_ / "no-folder" / kPrefsFileName;
  const Result<std::vector<PrefsEntry>> absent = PrefsStore::Read(missing);
  ASSERT_FALSE(absent);
  EXPECT_NE(absent.Error().find(missing.string()), std::string::npos) << absent.Error();
  // Just the store file is left: Read made neither the missing folder nor a log, an index or a
  // moved copy.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The hook after a save (the browser copies the data folder then) sees the save in the file,
// and does not run for a save that failed, which would copy a file missing it.
TEST_F(PrefsStoreTest, AfterSaveHookSeesTheSavedFileAndSkipsFailedSaves) {
  Log log;
  auto store = OpenStore(log);
  std::vector<std::string> seen;
  // The hook reads through a connection of its own, so it sees the new value only if it runs after
  // the commit. A failed ASSERT inside returns from the hook alone, but then its text is never
  // added and the comparison of what was seen fails.
  store->SetAfterSave([&] {
    Result<std::vector<PrefsEntry>> entries = PrefsStore::Read(file_);
    ASSERT_TRUE(entries) << entries.Error();
    std::string text;
    for (const PrefsEntry& entry : *entries) text += entry.key + "=" + entry.text + ";";
    seen.push_back(text);
  });
  store->SetInt("FriendPoint", 3);
  ASSERT_TRUE(store->Save());
  store->SetInt("FriendPoint", 4);
  ASSERT_TRUE(store->Save());
  // Exactly two texts, each with the value of its own save: the hook ran once per save, and not
  // late with the newest value twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"FriendPoint=3;", "FriendPoint=4;"}));

  // A folder that is a file: the store works in memory and its saves fail.
  WriteBytes(dir_ / "not-a-folder", "x");
  auto unsaved = PrefsStore::Open(dir_ / "not-a-folder" / kPrefsFileName, log);
  int runs = 0;
  unsaved->SetAfterSave([&] { ++runs; });
  unsaved->SetInt("FriendPoint", 5);
  EXPECT_FALSE(unsaved->Save());
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace lagoon
