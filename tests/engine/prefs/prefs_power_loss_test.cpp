// The power goes at a random moment of a save loop, on a file system that drops every write
// not yet synced; the store opened afterwards must hold one whole save, and no save that had
// reported success may be missing from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/power_loss_vfs.h"
#include "tests/engine/prefs/prefs_generations.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

using namespace prefs_test;
using testing_support::PowerLossVfs;

constexpr int kRounds = 40;
constexpr int kSavesPerRound = 12;  // the cut falls somewhere among these

TEST(PrefsPowerLossTest, PowerCutDuringSavesKeepsTheLastFinishedSave) {
  const auto seed = static_cast<uint32_t>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int cuts_dropping_writes = 0;  // rounds where the cut really threw held writes away
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScopedTempDir dir("lagoon-prefs-power");
    const auto file = dir.Path() / kPrefsFileName;
    int32_t finished = 0;   // the last save that reported success
    int32_t attempted = 0;  // the last save begun
    {
      PowerLossVfs vfs;
      Log log;
      auto store = PrefsStore::Open(file, log);
      ASSERT_FALSE(store->InMemoryOnly()) << log.Lines()[0];
      SetGeneration(*store, 1);
      ASSERT_TRUE(store->Save());
      const uint64_t before = vfs.Operations();
      SetGeneration(*store, 2);
      ASSERT_TRUE(store->Save());
      finished = attempted = 2;
      const uint64_t per_save = vfs.Operations() - before;
      ASSERT_GT(per_save, 0u);
      vfs.CutAfter(std::uniform_int_distribution<uint64_t>(1, per_save * kSavesPerRound)(random));
      for (int32_t generation = 3; !vfs.PowerIsOut(); ++generation) {
        ASSERT_LT(generation, 10 * kSavesPerRound) << "the power never went";
        SetGeneration(*store, generation);
        attempted = generation;
        if (store->Save()) finished = generation;
      }
      store.reset();  // closing finds a dead disk: nothing more reaches the files
      if (vfs.DroppedWrites() > 0) ++cuts_dropping_writes;
    }

    int32_t generation = 0;
    const std::string problem = OpenAndCheck(file, generation);
    ASSERT_TRUE(problem.empty()) << problem;
    // Synced at every commit: a save that said it was done is there.
    EXPECT_GE(generation, finished);
    EXPECT_LE(generation, attempted);
  }
  RecordProperty("cuts_dropping_writes", cuts_dropping_writes);
  EXPECT_GT(cuts_dropping_writes, 0) << "no cut came while writes were held";
}

}  // namespace
}  // namespace lagoon
