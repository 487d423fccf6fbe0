// SlotPool: generational ids that read as none once their slot is freed, reuse order, and
// retiring a slot without letting it be reused yet.
#include "engine/base/slot_pool.h"

#include <gtest/gtest.h>

#include <string>

namespace lagoon {
namespace {

TEST(SlotPoolTest, FreedIdReadsAsNoneEvenWhenItsSlotIsReused) {
  SlotPool<std::string> pool;
  const SlotId old_id = pool.Allocate();
  pool[old_id.index] = "old";
  pool.Free(old_id.index);
  EXPECT_EQ(pool.Find(old_id), nullptr);

  const SlotId new_id = pool.Allocate();
  ASSERT_EQ(new_id.index, old_id.index);  // the same slot, a later generation
  EXPECT_NE(new_id.generation, old_id.generation);
  EXPECT_EQ(pool.Find(old_id), nullptr);
  ASSERT_NE(pool.Find(new_id), nullptr);
  EXPECT_EQ(*pool.Find(new_id), "");  // the new occupant starts from a fresh value
}

TEST(SlotPoolTest, IdsItNeverGaveOutFindNothing) {
  SlotPool<int> pool;
  const SlotId live = pool.Allocate();
  EXPECT_EQ(pool.Find(SlotId{}), nullptr);
  EXPECT_EQ(pool.Find(SlotId{live.index + 1, 0}), nullptr);
  EXPECT_EQ(pool.Find(SlotId{live.index, live.generation + 1}), nullptr);
  EXPECT_NE(pool.Find(live), nullptr);
}

TEST(SlotPoolTest, ReusesTheMostRecentlyFreedSlotFirst) {
  SlotPool<int> pool;
  const SlotId a = pool.Allocate();
  const SlotId b = pool.Allocate();
  const SlotId c = pool.Allocate();
  pool.Free(a.index);
  pool.Free(c.index);
  EXPECT_EQ(pool.Allocate().index, c.index);
  EXPECT_EQ(pool.Allocate().index, a.index);
  EXPECT_EQ(pool.Allocate().index, 3u);  // nothing free: the pool grows
  EXPECT_EQ(pool.Size(), 4u);
  EXPECT_TRUE(pool.Holds(b));
}

TEST(SlotPoolTest, RetiredSlotEndsItsIdsButWaitsForRecycleBeforeReuse) {
  SlotPool<int> pool;
  const SlotId id = pool.Allocate();
  pool[id.index] = 7;
  pool.Retire(id.index);
  EXPECT_FALSE(pool.Holds(id));
  EXPECT_EQ(pool[id.index], 7);  // still there for its owner to finish with
  EXPECT_NE(pool.Allocate().index, id.index);
  pool.Recycle(id.index);
  EXPECT_EQ(pool.Allocate().index, id.index);
}

TEST(SlotPoolTest, RepeatedOrOutOfOrderCallsLeaveTheFreeListAlone) {
  SlotPool<int> pool;
  const SlotId a = pool.Allocate();
  pool.Recycle(a.index);  // live: not retired, so not reusable
  EXPECT_TRUE(pool.Holds(a));
  pool.Free(a.index);
  pool.Free(a.index);  // a second free must not list the slot twice
  const SlotId first = pool.Allocate();
  const SlotId second = pool.Allocate();
  EXPECT_NE(first.index, second.index);
}

TEST(SlotPoolTest, CountsLiveSlots) {
  SlotPool<int> pool;
  pool.Reserve(8);
  const SlotId a = pool.Allocate();
  const SlotId b = pool.Allocate();
  EXPECT_EQ(pool.LiveCount(), 2u);
  pool.Retire(a.index);
  EXPECT_EQ(pool.LiveCount(), 1u);
  pool.Recycle(a.index);
  pool.Free(b.index);
  EXPECT_EQ(pool.LiveCount(), 0u);
  EXPECT_FALSE(pool.LiveAt(b.index));
}

}  // namespace
}  // namespace lagoon
