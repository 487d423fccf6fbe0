// SlotPool: generational ids that read as none once their slot is freed, reuse order, and
// retiring a slot without letting it be reused yet.
#include "engine/base/slot_pool.h"

#include <gtest/gtest.h>

#include <string>

namespace lagoon {
namespace {

struct ItemTag;
using ItemId = Id<ItemTag>;

TEST(SlotPoolTest, FreedIdReadsAsNoneEvenWhenItsSlotIsReused) {
  SlotPool<std::string, ItemTag> pool;
  const ItemId old_id = pool.Allocate();
  pool[old_id.Index()] = "old";
  pool.Free(old_id.Index());
  EXPECT_EQ(pool.Find(old_id), nullptr);

  const ItemId new_id = pool.Allocate();
  ASSERT_EQ(new_id.Index(), old_id.Index());  // the same slot, a later generation
  EXPECT_NE(new_id.Generation(), old_id.Generation());
  EXPECT_EQ(pool.Find(old_id), nullptr);
  ASSERT_NE(pool.Find(new_id), nullptr);
  EXPECT_EQ(*pool.Find(new_id), "");  // the new occupant starts from a fresh value
}

TEST(SlotPoolTest, IdsItNeverGaveOutFindNothing) {
  SlotPool<int, ItemTag> pool;
  const ItemId live = pool.Allocate();
  EXPECT_EQ(pool.Find(ItemId{}), nullptr);
  EXPECT_EQ(pool.Find(ItemId{live.Index() + 1, 0}), nullptr);
  EXPECT_EQ(pool.Find(ItemId{live.Index(), live.Generation() + 1}), nullptr);
  EXPECT_NE(pool.Find(live), nullptr);
}

TEST(SlotPoolTest, ReusesTheMostRecentlyFreedSlotFirst) {
  SlotPool<int, ItemTag> pool;
  const ItemId a = pool.Allocate();
  const ItemId b = pool.Allocate();
  const ItemId c = pool.Allocate();
  pool.Free(a.Index());
  pool.Free(c.Index());
  EXPECT_EQ(pool.Allocate().Index(), c.Index());
  EXPECT_EQ(pool.Allocate().Index(), a.Index());
  EXPECT_EQ(pool.Allocate().Index(), 3u);  // nothing free: the pool grows
  EXPECT_EQ(pool.Size(), 4u);
  EXPECT_TRUE(pool.Holds(b));
}

TEST(SlotPoolTest, RetiredSlotEndsItsIdsButWaitsForRecycleBeforeReuse) {
  SlotPool<int, ItemTag> pool;
  const ItemId id = pool.Allocate();
  pool[id.Index()] = 7;
  pool.Retire(id.Index());
  EXPECT_FALSE(pool.Holds(id));
  EXPECT_EQ(pool[id.Index()], 7);  // still there for its owner to finish with
  EXPECT_NE(pool.Allocate().Index(), id.Index());
  pool.Recycle(id.Index());
  EXPECT_EQ(pool.Allocate().Index(), id.Index());
}

TEST(SlotPoolTest, RepeatedOrOutOfOrderCallsLeaveTheFreeListAlone) {
  SlotPool<int, ItemTag> pool;
  const ItemId a = pool.Allocate();
  pool.Recycle(a.Index());  // live: not retired, so not reusable
  EXPECT_TRUE(pool.Holds(a));
  pool.Free(a.Index());
  pool.Free(a.Index());  // a second free must not list the slot twice
  const ItemId first = pool.Allocate();
  const ItemId second = pool.Allocate();
  EXPECT_NE(first.Index(), second.Index());
}

TEST(SlotPoolTest, CountsLiveSlots) {
  SlotPool<int, ItemTag> pool;
  pool.Reserve(8);
  const ItemId a = pool.Allocate();
  const ItemId b = pool.Allocate();
  EXPECT_EQ(pool.LiveCount(), 2u);
  pool.Retire(a.Index());
  EXPECT_EQ(pool.LiveCount(), 1u);
  pool.Recycle(a.Index());
  pool.Free(b.Index());
  EXPECT_EQ(pool.LiveCount(), 0u);
  EXPECT_FALSE(pool.LiveAt(b.Index()));
}

}  // namespace
}  // namespace lagoon
