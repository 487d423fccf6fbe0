// Ids, the one shape every pool hands out: all zero is none while a pool's first id is not,
// index and generation tell ids apart, an id of one kind is refused where another kind is
// wanted, and an id kept past its entry reads as none even once its slot holds a newcomer.
#include "engine/base/id.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/ads/test_ad_network.h"
#include "engine/base/log.h"
#include "engine/base/slot_pool.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/time/reactive_property.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace lagoon {
namespace {

// [Kinds] ------------------------------------------------------------------------------
// Checked as this file compiles. Each call is checked with the kind it wants as well as with
// another kind, so a call renamed or removed cannot let the refusal pass on its own.

template <class To, class From>
constexpr bool kConverts = std::is_convertible_v<From, To> || std::is_constructible_v<To, From>;

static_assert(!kConverts<ColliderId, BodyId> && !kConverts<BodyId, ColliderId>);
static_assert(!kConverts<ObjectId, TweenId> && !kConverts<TweenId, TimerId> && !kConverts<TimerId, ObjectId>);
static_assert(!kConverts<AdHandle, ObserverId> && !kConverts<ObserverId, ObjectId>);
// Nor to or from a plain number: an index alone is not an id.
static_assert(!kConverts<ObjectId, uint64_t> && !kConverts<uint64_t, ObjectId> && !kConverts<uint32_t, AdHandle>);
static_assert(!std::is_convertible_v<ObjectId, bool>);  // only explicitly, as in `if (id)`

template <class Kind>
concept SceneTakes = requires(const Scene& scene, Kind id) { scene.Resolve(id); };
template <class Kind>
concept WorldTakes = requires(PhysicsWorld& world, Kind id) { world.Remove(id); };
template <class Kind>
concept AdsTake = requires(AdsSdk& ads, Kind id) { ads.Destroy(id); };
template <class Kind>
concept PropertyTakes = requires(ReactiveProperty<int>& property, Kind id) { property.Unsubscribe(id); };
template <class Kind>
concept TimerPoolTakes = requires(const SlotPool<int, TimerTag>& pool, Kind id) { pool.Find(id); };

static_assert(SceneTakes<ObjectId> && !SceneTakes<TweenId> && !SceneTakes<TimerId> && !SceneTakes<ColliderId>);
static_assert(WorldTakes<ColliderId> && WorldTakes<BodyId> && !WorldTakes<ObjectId>);
static_assert(AdsTake<AdHandle> && !AdsTake<ObserverId> && !AdsTake<ObjectId>);
static_assert(PropertyTakes<ObserverId> && !PropertyTakes<AdHandle>);
static_assert(TimerPoolTakes<TimerId> && !TimerPoolTakes<TweenId>);

// [Shape] ------------------------------------------------------------------------------

TEST(IdTest, AllZeroIsNoneButAPoolsFirstIdIsNot) {
  const ObjectId zero = std::bit_cast<ObjectId>(uint64_t{0});
  EXPECT_TRUE(zero.IsNone());
  EXPECT_FALSE(static_cast<bool>(zero));
  EXPECT_EQ(zero, ObjectId{});
  EXPECT_EQ(zero.Index(), ObjectId::kNoIndex);

  SlotPool<int, ObjectTag> pool;
  const ObjectId first = pool.Allocate();
  ASSERT_EQ(first.Index(), 0u);
  ASSERT_EQ(first.Generation(), 0u);
  EXPECT_FALSE(first.IsNone());
  EXPECT_TRUE(static_cast<bool>(first));
  EXPECT_NE(first, ObjectId{});
  EXPECT_FALSE(pool.Holds(ObjectId{}));
}

TEST(IdTest, IndexAndGenerationComeBackAndTellIdsApart) {
  const uint32_t made[][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {7, 3}, {0xFFFFFFFEu, 0xFFFFFFFFu}};
  std::vector<ObjectId> ids = {ObjectId{}};
  for (const auto& [index, generation] : made) {
    const ObjectId id(index, generation);
    EXPECT_EQ(id.Index(), index);
    EXPECT_EQ(id.Generation(), generation);
    ids.push_back(id);
  }
  std::unordered_set<ObjectId> distinct;
  std::unordered_set<uint64_t> keys;  // the physics world keeps its owners by Key()
  for (size_t i = 0; i < ids.size(); ++i) {
    distinct.insert(ids[i]);
    keys.insert(ids[i].Key());
    for (size_t j = 0; j < ids.size(); ++j) EXPECT_EQ(ids[i] == ids[j], i == j) << i << " vs " << j;
  }
  EXPECT_EQ(distinct.size(), ids.size());
  EXPECT_EQ(keys.size(), ids.size());
}

// [Stale ids] --------------------------------------------------------------------------
// Timers, tweens, colliders and bodies have theirs beside their own tests.

TEST(StaleIdTest, ADestroyedObjectFindsNothingOnceItsSlotHoldsAnother) {
  Log log;
  Scene scene(log);
  GameObject& first = scene.CreateObject("first");
  const ObjectId stale = first.Id();
  const Handle<GameObject> handle(&first);
  scene.DestroyImmediate(first);
  EXPECT_EQ(scene.Resolve(stale), nullptr);

  GameObject& second = scene.CreateObject("second");
  ASSERT_EQ(second.Id().Index(), stale.Index());  // the slot was reused...
  EXPECT_NE(second.Id(), stale);                  // ...under a new generation
  EXPECT_EQ(scene.Resolve(stale), nullptr);
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Object(), nullptr);
  EXPECT_EQ(scene.Resolve(second.Id()), &second);
}

TEST(StaleIdTest, ADestroyedAdsHandleReachesNothingOnceItsSlotHoldsAnother) {
  TestAdNetwork network;
  const AdHandle stale = network.CreateRewarded("first");
  network.Destroy(stale);
  const AdHandle fresh = network.CreateRewarded("second");
  ASSERT_EQ(fresh.Index(), stale.Index());
  EXPECT_EQ(network.UnitOf(stale), "");
  network.Load(stale, AdRequest{});
  network.Advance(network.Latency() + 1.0);
  EXPECT_FALSE(network.IsLoaded(fresh)) << "a load through the stale handle reached the newcomer";
  network.Destroy(stale);
  EXPECT_EQ(network.LiveAds(), 1);
  EXPECT_EQ(network.UnitOf(fresh), "second");
}

TEST(StaleIdTest, ADroppedObserversIdDoesNotUnsubscribeTheOneReusingItsSlot) {
  ReactiveProperty<int> property(0);
  std::string heard;
  const ObserverId stale = property.Subscribe([&heard](const int&) { heard += 'a'; });
  property.Unsubscribe(stale);
  const ObserverId fresh = property.Subscribe([&heard](const int&) { heard += 'b'; });
  ASSERT_EQ(fresh.Index(), stale.Index());
  EXPECT_NE(fresh, stale);

  property.Unsubscribe(stale);
  EXPECT_EQ(property.ObserverCount(), 1u);
  property.SetValue(1);
  EXPECT_EQ(heard, "abb");  // each heard the value on subscribing; only b is left for the change
}

}  // namespace
}  // namespace lagoon
