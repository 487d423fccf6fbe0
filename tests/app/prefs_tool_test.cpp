// The save store tool, run in-process: each command, bad values and usage, file trouble.
#include "app/prefs_tool.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// What one run of the tool gave back. The code starts at -1, which is none of the exit codes the
// tests expect (0, 1 and 2).
struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Gives each test a fresh folder of its own. data_dir_ is only named, never created here, so tests
// can check both that a first write makes it and that bad usage does not.
class PrefsToolTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lagoon-prefs-tool-XXXXXX").string();
    // mkdtemp swaps the six X's for a unique ending in place, so it needs a writable string, and
    // pattern then holds the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_dir_ = root_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing out of the teardown.
    fs::remove_all(root_, ec);
  }

  // Runs the tool with data_dir_ as its default folder. The fixture keeps no store open between
  // calls, so a later get shows what an earlier set left on disk.
  ToolRun Tool(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.code = RunPrefsTool(args, data_dir_, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  fs::path root_;
  fs::path data_dir_;
};

TEST_F(PrefsToolTest, SetGetListDeleteRoundTrip) {
  struct Set {
    std::vector<std::string> args;
    const char* key;
    const char* shown;  // what get prints
  };
  // Covers the lowest int32, the largest finite float, quotes inside a string, and a value that
  // looks like a flag: in "set dash --int --string" the third word is the value and only the last
  // names the type.
  const std::vector<Set> sets = {
      {{"set", "coins", "120", "--int"}, "coins", "120"},
      {{"set", "low", "-2147483648", "--int"}, "low", "-2147483648"},
      {{"set", "volume", "0.1", "--float"}, "volume", "0.1"},
      {{"set", "big", "3.4028235e38", "--float"}, "big", "3.4028235e+38"},
      {{"set", "name", "Flip the \"dolphin\"", "--string"}, "name", "Flip the \"dolphin\""},
      {{"set", "dash", "--int", "--string"}, "dash", "--int"},
  };
  for (const Set& set : sets) {
    SCOPED_TRACE(set.key);
    const ToolRun stored = Tool(set.args);
    EXPECT_EQ(stored.code, 0) << stored.err;
    EXPECT_EQ(stored.err, "");
    const ToolRun got = Tool({"get", set.key});
    EXPECT_EQ(got.code, 0) << got.err;
    // Unlike list, get prints a string bare, without quotes or escapes.
    EXPECT_EQ(got.out, std::string(set.shown) + "\n");
  }

  const ToolRun listed = Tool({"list"});
  EXPECT_EQ(listed.code, 0);
  // Sorted by key, not by the order of setting: coins was stored first, yet big leads.
  EXPECT_EQ(listed.out,
            "big float 3.4028235e+38\n"
            "coins int 120\n"
            "dash string \"--int\"\n"
            "low int -2147483648\n"
            "name string \"Flip the \\\"dolphin\\\"\"\n"
            "volume float 0.1\n");

  // The tool writes the same file the game reads.
  Log log;
  auto store = PrefsStore::Open(data_dir_ / kPrefsFileName, log);
  EXPECT_EQ(store->GetInt("coins"), 120);
  EXPECT_EQ(store->GetFloat("volume"), 0.1f);
  // Closes this handle before the tool opens the file again to write.
  store.reset();

  // A set of another type replaces the value.
  EXPECT_EQ(Tool({"set", "coins", "many", "--string"}).code, 0);
  EXPECT_EQ(Tool({"get", "coins"}).out, "many\n");

  EXPECT_EQ(Tool({"delete", "coins"}).code, 0);
  // A missing key is a failure with code 1, for get and for a second delete alike, and the message
  // names the key.
  const ToolRun gone = Tool({"get", "coins"});
  EXPECT_EQ(gone.code, 1);
  EXPECT_EQ(gone.out, "");
  EXPECT_NE(gone.err.find("no key coins"), std::string::npos) << gone.err;
  const ToolRun again = Tool({"delete", "coins"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("coins"), std::string::npos) << again.err;
  EXPECT_EQ(Tool({"list"}).out.find("coins"), std::string::npos);
}

TEST_F(PrefsToolTest, DataDirOptionChoosesTheFolder) {
  const fs::path other = root_ / "elsewhere";
  // The option goes before the command. The checks below look at both folders, so a tool that
  // wrote to the default one as well would fail.
  EXPECT_EQ(Tool({"--data-dir", other.string(), "set", "k", "1", "--int"}).code, 0);
  EXPECT_TRUE(fs::exists(other / kPrefsFileName));
  EXPECT_FALSE(fs::exists(data_dir_ / kPrefsFileName));
  EXPECT_EQ(Tool({"--data-dir", other.string(), "get", "k"}).out, "1\n");
  EXPECT_EQ(Tool({"get", "k"}).code, 1);
}

TEST_F(PrefsToolTest, ValueTextMustFitItsTypeExactly) {
  struct Case {
    const char* text;
    const char* flag;
  };
  // The two long integers lie one step outside int32: 2147483648 is above its maximum and
  // -2147483649 below its minimum. 1e39 is beyond the largest float, about 3.4e38. Spaces and a
  // leading plus are refused too, though strtol would take them.
  const std::vector<Case> cases = {
      {"abc", "--int"},        {"12abc", "--int"},       {"", "--int"},
      {" 5", "--int"},         {"5 ", "--int"},          {"+5", "--int"},
      {"5.0", "--int"},        {"2147483648", "--int"},  {"-2147483649", "--int"},
      {"0x10", "--int"},       {"nan", "--float"},       {"inf", "--float"},
      {"-inf", "--float"},     {"1e39", "--float"},      {"1.5x", "--float"},
      {"", "--float"},         {"1,5", "--float"},       {"--1", "--float"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " '" + c.text + "'");
    const ToolRun run = Tool({"set", "speed", c.text, c.flag});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("speed"), std::string::npos) << run.err;
    // All cases share one key that is never validly set, so get must keep failing.
    EXPECT_EQ(Tool({"get", "speed"}).code, 1) << "a rejected value was stored";
  }
}

TEST_F(PrefsToolTest, BadUsageExitsWithTwo) {
  // Code 2 marks a malformed command line, as against 1 for a well-formed one that fails. The last
  // case has the option after the command, where it counts as surplus words.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"get"},
      {"get", "a", "b"},
      {"delete"},
      {"list", "extra"},
      {"set", "a", "1"},
      {"set", "a", "1", "--double"},
      {"set", "a", "1", "--int", "more"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--data-dir", "/tmp"},
      {"get", "a", "--data-dir", "/tmp"},
  };
  for (const auto& args : cases) {
    // Brackets keep an empty argument visible in the trace: the case with an empty folder name
    // reads [--data-dir][].
    std::string joined;
    for (const std::string& word : args) joined += "[" + word + "]";
    SCOPED_TRACE(joined);
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(data_dir_)) << "bad usage touched the data folder";
  // Asked-for help goes to stdout with code 0; the same usage text after a mistake goes to stderr.
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage:"), std::string::npos);
}

TEST_F(PrefsToolTest, ListQuotesOddKeysAndStrings) {
  {
    // The inner block closes the store before the tool reads it.
    Log log;
    auto store = PrefsStore::Open(data_dir_ / kPrefsFileName, log);
    // The length of 10 counts tab, the tab character, here and the two control bytes: 3 + 1 + 4 +
    // 2.
    store->SetString("my key", std::string("tab\there\x01\x7f", 10));
    store->SetString("bytes", "\xff caf\xc3\xa9 \xc2\x85 \xed\xa0\x80");
    store->SetString("plain", "");
    ASSERT_TRUE(store->Save());
  }
  const ToolRun listed = Tool({"list"});
  EXPECT_EQ(listed.code, 0);
  EXPECT_EQ(listed.out,
            "bytes string \"\\udcff caf\xc3\xa9 \\u0085 \\udced\\udca0\\udc80\"\n"
            "\"my key\" string \"tab\\there\\u0001\\u007f\"\n"
            "plain string \"\"\n");
}

TEST_F(PrefsToolTest, FileTroubleIsReportedOnStderr) {
  fs::create_directories(data_dir_);
  {
    std::ofstream bad(data_dir_ / kPrefsFileName, std::ios::binary);
    bad << "not a database at all";
  }
  // A writing command sets the unreadable file aside and starts afresh.
  const ToolRun moved = Tool({"set", "k", "1", "--int"});
  EXPECT_EQ(moved.code, 0);
  EXPECT_EQ(moved.out, "");
  // The run succeeds, yet stderr must tell where the old file went; the list after it is quiet
  // because the new store is good.
  EXPECT_NE(moved.err.find((data_dir_ / "prefs.db.corrupt-1").string()), std::string::npos) << moved.err;
  EXPECT_EQ(Tool({"list"}).err, "");

  // A plain file stands where the data folder should be, so no folder can be made there.
  const fs::path blocked = root_ / "a-file";
  { std::ofstream(blocked) << "x"; }
  const ToolRun unusable = Tool({"--data-dir", blocked.string(), "set", "k", "1", "--int"});
  EXPECT_EQ(unusable.code, 1);
  EXPECT_NE(unusable.err.find(blocked.string()), std::string::npos) << unusable.err;
}

// What is on disk under the root: every path with its bytes (folders as "/").
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string bytes = "/";
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keyed by path, so the order of the directory walk does not matter and comparing two maps
    // shows files added, removed or altered. Permissions are not recorded.
    files[entry.path().string()] = bytes;
  }
  return files;
}

// One state of the store and the command to read it with. file_bytes needs folder_exists, since
// opening an ofstream does not create folders.
struct ReadingCase {
  const char* name;
  std::vector<std::string> args;
  bool folder_exists;
  const char* file_bytes;  // nullptr: no store file
};

class ReadingCommand : public PrefsToolTest, public testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingCommand, ReportsATroubledStoreAndChangesNothingOnDisk) {
  const ReadingCase& c = GetParam();
  if (c.folder_exists) fs::create_directories(data_dir_);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // snapshot.
  if (c.file_bytes != nullptr) std::ofstream(data_dir_ / kPrefsFileName, std::ios::binary) << c.file_bytes;
  const auto before = Snapshot(root_);

  const ToolRun run = Tool(c.args);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find((data_dir_ / kPrefsFileName).string()), std::string::npos) << run.err;
  // Reading leaves even a corrupt file in place, where set would move it aside.
  EXPECT_EQ(Snapshot(root_), before);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Troubles, ReadingCommand,
    testing::Values(ReadingCase{"ListNoFolder", {"list"}, false, nullptr},
                    ReadingCase{"GetNoFolder", {"get", "k"}, false, nullptr},
                    ReadingCase{"ListNoFile", {"list"}, true, nullptr},
                    ReadingCase{"ListCorruptFile", {"list"}, true, "not a database at all"},
                    ReadingCase{"GetCorruptFile", {"get", "k"}, true, "not a database at all"}),
    [](const testing::TestParamInfo<ReadingCase>& row) { return std::string(row.param.name); });

TEST_F(PrefsToolTest, ReadingAGoodStoreLeavesItsBytesAndModeAlone) {
  ASSERT_EQ(Tool({"set", "k", "7", "--int"}).code, 0);
  const fs::path file = data_dir_ / kPrefsFileName;
  // Mode 0640, checked apart at the end because Snapshot compares bytes only. A tool that replaced
  // the file with a new one could lose it.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const auto before = Snapshot(root_);
  EXPECT_EQ(Tool({"list"}).out, "k int 7\n");
  EXPECT_EQ(Tool({"get", "k"}).out, "7\n");
  EXPECT_EQ(Snapshot(root_), before);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The store as a game stopped short leaves it: the last save in the log, and no index beside
// it. Reading it must not make one.
TEST_F(PrefsToolTest, ReadingAStoreWithALogMakesNothingBesideIt) {
  const fs::path running = root_ / "running" / kPrefsFileName;
  {
    Log log;
    auto game = PrefsStore::Open(running, log);
    game->SetInt("k", 7);
    ASSERT_TRUE(game->Save());
    fs::create_directories(data_dir_);
    // Copied while the game's store is still open: SQLite normally folds the log into the database
    // and deletes it when the last connection closes.
    fs::copy_file(running, data_dir_ / kPrefsFileName);
    fs::copy_file(running.string() + "-wal", data_dir_ / "prefs.db-wal");
  }
  fs::remove_all(running.parent_path());
  // An empty log would mean the value was already in the main file, and the test would prove
  // nothing.
  ASSERT_GT(fs::file_size(data_dir_ / "prefs.db-wal"), 0u);
  const auto before = Snapshot(root_);
  EXPECT_EQ(Tool({"list"}).out, "k int 7\n");
  EXPECT_EQ(Tool({"get", "k"}).out, "7\n");
  EXPECT_FALSE(fs::exists(data_dir_ / "prefs.db-shm"));
  EXPECT_EQ(Snapshot(root_), before);
}

}  // namespace
}  // namespace lagoon
