// The store on a small volume: its write-ahead log must not fill it, and a save that failed
// for want of space must work again once there is room, in the same run and in later ones.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/power_loss_vfs.h"
#include "tests/engine/prefs/prefs_generations.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

using namespace prefs_test;
using testing_support::PowerLossVfs;

// Room for a few saves' worth of log beyond the file, less than a log left to grow to its
// automatic fold (50 pages) needs.
constexpr uint64_t kSmallVolume = 96 * 1024;

TEST(PrefsFullDiskTest, LogDoesNotFillASmallVolume) {
  ScopedTempDir dir("lagoon-prefs-small");
  const auto file = dir.Path() / kPrefsFileName;
  PowerLossVfs vfs;
  Log log;
  {
    auto store = PrefsStore::Open(file, log);
    ASSERT_FALSE(store->InMemoryOnly()) << log.Lines()[0];
    SetGeneration(*store, 1);
    ASSERT_TRUE(store->Save());
    vfs.LimitSpace(kSmallVolume);
    for (int32_t generation = 2; generation <= 100; ++generation) {
      SetGeneration(*store, generation);
      const Status saved = store->Save();
      ASSERT_TRUE(saved) << "save " << generation << ": " << saved.Error();
    }
  }
  EXPECT_EQ(vfs.FullWrites(), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  int32_t generation = 0;
  const std::string problem = OpenAndCheck(file, generation);
  ASSERT_TRUE(problem.empty()) << problem;
  EXPECT_EQ(generation, 100);
}

struct FullCase {
  const char* name;
  bool quit_while_full;  // the game quits on the full volume, and starts again
};

void PrintTo(const FullCase& c, std::ostream* out) { *out << c.name; }

class PrefsFullDiskRecovery : public testing::TestWithParam<FullCase> {};

// Another program reads the store for a while (a backup, say): no log can be folded under its
// read, so the log grows until the volume is full. Once it has read, the store's own log gives
// the room back: no more is freed, and the saves must work again.
TEST_P(PrefsFullDiskRecovery, SavesAgainOnceTheLogCanBeFolded) {
  const FullCase& c = GetParam();
  ScopedTempDir dir("lagoon-prefs-full");
  const auto file = dir.Path() / kPrefsFileName;
  PowerLossVfs vfs;
  Log log;
  auto store = PrefsStore::Open(file, log);
  ASSERT_FALSE(store->InMemoryOnly()) << log.Lines()[0];
  SetGeneration(*store, 1);
  ASSERT_TRUE(store->Save());
  vfs.LimitSpace(kSmallVolume);

  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  int32_t finished = 1;
  int32_t generation = 2;
  for (; generation < 200; ++generation) {
    SetGeneration(*store, generation);
    if (!store->Save()) break;
    finished = generation;
  }
  ASSERT_LT(generation, 200) << "the volume never filled";
  ASSERT_GT(vfs.FullWrites(), 0u);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().back().find(file.string()), std::string::npos) << log.Lines().back();
  EXPECT_FALSE(store->Save()) << "a save found room on a full volume";

  if (c.quit_while_full) store.reset();
  // Done reading; it keeps the file open, so the store is not the last to close it.
  sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
  Log relaunch_log;
  if (c.quit_while_full) {
    store = PrefsStore::Open(file, relaunch_log);
    ASSERT_FALSE(store->InMemoryOnly()) << relaunch_log.Lines()[0];
    EXPECT_TRUE(relaunch_log.Lines().empty()) << relaunch_log.Lines()[0];
    // The last save that went through is what the new launch finds.
    EXPECT_TRUE(CheckOneCompleteSave(*store).empty()) << CheckOneCompleteSave(*store);
    EXPECT_EQ(store->GetInt(KeyName(0)), finished);
  }
  for (int i = 0; i < 30; ++i) {
    SetGeneration(*store, ++generation);
    const Status saved = store->Save();
    ASSERT_TRUE(saved) << "save " << generation << ": " << saved.Error();
  }
  store.reset();
  sqlite3_close(reader);

  // Later launches read that save and save again.
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    int32_t found = 0;
    const std::string problem = OpenAndCheck(file, found);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(found, generation);
    Log launch_log;
    auto relaunched = PrefsStore::Open(file, launch_log);
    SetGeneration(*relaunched, ++generation);
    EXPECT_TRUE(relaunched->Save());
  }
}

INSTANTIATE_TEST_SUITE_P(Room, PrefsFullDiskRecovery,
                         testing::Values(FullCase{"DuringTheRun", false}, FullCase{"AfterAQuit", true}),
                         [](const testing::TestParamInfo<FullCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lagoon
