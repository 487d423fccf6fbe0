// ReactiveProperty tests: delivery on subscribe, change-only notification, observer order,
// subscribing, unsubscribing and setting from inside a notification, owner-bound observers.
#include "engine/time/reactive_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

// Equal, or both NaN: how the property itself compares floats.
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST(ReactivePropertyTest, NewObserverHearsTheCurrentValueAtOnce) {
  ReactiveFloat property(2.5f);
  std::vector<float> heard;
  property.Subscribe([&heard](const float& v) { heard.push_back(v); });
  EXPECT_EQ(heard, std::vector<float>{2.5f});

  // The change comes before the second subscription, so the newcomer must get 4 and nothing of the
  // earlier 2.5. The last check also shows that a late subscription delivers to the newcomer
  // alone: the first observer still has just its two values.
  property.SetValue(4.0f);
  std::vector<float> late;
  property.Subscribe([&late](const float& v) { late.push_back(v); });
  EXPECT_EQ(late, std::vector<float>{4.0f});
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 4.0f}));
}

TEST(ReactivePropertyTest, NotifiesOnlyRealChanges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float initial;
    std::vector<float> sets;
    std::vector<float> notified;  // after the delivery on subscribe
  };
  // The expected lists pin down the comparison. There is no tolerance, so 1.0 to 1.001 counts as a
  // change. Zero and negative zero compare equal, so neither set notifies. NaN is unequal to
  // itself under ==, so a plain comparison would report it twice in a row; here nan, nan, 1, nan
  // must give nan, 1, nan.
  const Case cases[] = {
      {"nearby values", 1.0f, {1.001f, 1.0f}, {1.001f, 1.0f}},
      {"same value", 1.0f, {1.0f, 1.0f, 1.0f}, {}},
      {"repeats collapse", 0.0f, {2.0f, 2.0f, 3.0f, 3.0f, 2.0f}, {2.0f, 3.0f, 2.0f}},
      {"signed zero", 0.0f, {-0.0f, 0.0f}, {}},
      {"nan once", 0.0f, {nan, nan, 1.0f, nan}, {nan, 1.0f, nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReactiveFloat property(c.initial);
    std::vector<float> heard;
    property.Subscribe([&heard](const float& v) { heard.push_back(v); });
    // Drops the value delivered on subscribe, so that what remains comes from the sets alone.
    heard.clear();
    for (const float v : c.sets) property.SetValue(v);
    // Fatal on purpose: the loop below indexes both vectors with the same i and would run past the
    // shorter one.
    ASSERT_EQ(heard.size(), c.notified.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_TRUE(SameFloat(heard[i], c.notified[i])) << i << ": " << heard[i] << " vs " << c.notified[i];
    }
    // Holds even where nobody was notified. It calls back(), so each case needs at least one entry
    // in its sets.
    EXPECT_TRUE(SameFloat(property.Value(), c.sets.back()));
  }
}

TEST(ReactivePropertyTest, WorksForValuesBeyondFloats) {
  ReactiveProperty<std::string> name("Pip");
  std::vector<std::string> heard;
  name.Subscribe([&heard](const std::string& v) { heard.push_back(v); });
  // Equal text in the initial value, so no notification: the first "Pip" in the expected list
  // comes from subscribing.
  name.SetValue("Pip");
  name.SetValue("Nemo");
  name.SetValue("Nemo");
  EXPECT_EQ(heard, (std::vector<std::string>{"Pip", "Nemo"}));
  EXPECT_EQ(name.Value(), "Nemo");
}

TEST(ReactivePropertyTest, ObserversHearChangesInSubscriptionOrder) {
  ReactiveProperty<int> property(0);
  std::string order;
  for (const char tag : {'a', 'b', 'c'}) {
    // The tag is captured by value because the loop variable is gone by the time the observer runs
    // again; order outlives the loop and is captured by reference.
    property.Subscribe([&order, tag](const int&) { order.push_back(tag); });
  }
  order.clear();
  property.SetValue(1);
  property.SetValue(2);
  EXPECT_EQ(order, "abcabc");
}

// [Unsubscribing] ----------------------------------------------------------------------

TEST(ReactivePropertyTest, UnsubscribedObserverHearsNothingMore) {
  ReactiveProperty<int> property(0);
  std::string order;
  const ObserverId a = property.Subscribe([&order](const int&) { order.push_back('a'); });
  const ObserverId b = property.Subscribe([&order](const int&) { order.push_back('b'); });
  property.Subscribe([&order](const int&) { order.push_back('c'); });
  EXPECT_FALSE(a.IsNone());
  EXPECT_NE(a, b);
  order.clear();

  // Of these four calls just the first removes an observer. The others must leave the remaining
  // two alone, which the count and the "ac" order confirm.
  property.Unsubscribe(b);
  property.Unsubscribe(b);             // again
  property.Unsubscribe(ObserverId{});  // none
  property.Unsubscribe(ObserverId(9999, 0));
  EXPECT_EQ(property.ObserverCount(), 2u);
  property.SetValue(1);
  EXPECT_EQ(order, "ac");
}

TEST(ReactivePropertyTest, UnsubscribingDuringANotificationIsSafe) {
  ReactiveProperty<int> property(0);
  std::string order;
  // Both ids exist before the first subscription because the lambda captures them by reference and
  // they are filled in later.
  ObserverId self{};
  ObserverId later{};
  self = property.Subscribe([&](const int& v) {
    order.push_back('a');
    // Subscribe calls the observer with 0 before it has returned an id, so self is still unset
    // then. Waiting for 1 ensures both ids have been assigned.
    if (v == 1) {
      property.Unsubscribe(self);
      // The third observer has not had its turn in this round, and removing it now must already
      // silence it: the round gives "ab", not "abc". The next set reaches only the second
      // observer, which adds one more b.
      property.Unsubscribe(later);
    }
  });
  property.Subscribe([&order](const int&) { order.push_back('b'); });
  later = property.Subscribe([&order](const int&) { order.push_back('c'); });
  order.clear();

  property.SetValue(1);
  EXPECT_EQ(order, "ab");
  property.SetValue(2);
  EXPECT_EQ(order, "abb");
  EXPECT_EQ(property.ObserverCount(), 1u);
}

// [Subscribing and setting from inside] ------------------------------------------------

TEST(ReactivePropertyTest, ObserverSubscribedDuringANotificationHearsTheValueOnce) {
  ReactiveProperty<int> property(0);
  std::vector<int> newcomer;
  std::vector<int> crowd;
  property.Subscribe([&](const int& v) {
    // Without this guard the observer would subscribe another batch on the initial 0 and again on
    // 2, and the counts below would no longer hold.
    if (v != 1) return;
    property.Subscribe([&newcomer](const int& seen) { newcomer.push_back(seen); });
    // Enough more that the observer list has to grow while this one runs.
    for (int i = 0; i < 64; ++i) property.Subscribe([&crowd](const int& seen) { crowd.push_back(seen); });
  });
  property.SetValue(1);
  // Subscribing inside the round already delivered 1, so the running round must not reach the new
  // observers a second time.
  EXPECT_EQ(newcomer, std::vector<int>{1});
  EXPECT_EQ(crowd, std::vector<int>(64, 1));
  property.SetValue(2);
  EXPECT_EQ(newcomer, (std::vector<int>{1, 2}));
  // 64 deliveries of 1 on subscribing plus 64 of 2 from the next set.
  EXPECT_EQ(crowd.size(), 128u);
}

TEST(ReactivePropertyTest, ValueSetByAnObserverReachesTheOthersLastAndNoStaleValueFollows) {
  ReactiveProperty<int> property(0);
  std::vector<int> clamp_heard;
  std::vector<int> before_heard;
  std::vector<int> after_heard;
  property.Subscribe([&before_heard](const int& v) { before_heard.push_back(v); });
  property.Subscribe([&](const int& v) {
    clamp_heard.push_back(v);
    if (v > 10) property.SetValue(10);
  });
  property.Subscribe([&after_heard](const int& v) { after_heard.push_back(v); });

  // Setting 15 reaches the first observer, then the clamp, which sets 10 from inside. That nested
  // round gives 10 to the first and third observers and skips the clamp. Back in the outer round,
  // the third observer must not be handed the outdated 15, so it goes straight from 0 to 10.
  property.SetValue(15);
  EXPECT_EQ(property.Value(), 10);
  EXPECT_EQ(before_heard, (std::vector<int>{0, 15, 10}));
  EXPECT_EQ(clamp_heard, (std::vector<int>{0, 15}));  // not re-entered with its own change
  EXPECT_EQ(after_heard, (std::vector<int>{0, 10}));  // never 15 after 10
}

// [Bound to an owner] ------------------------------------------------------------------

class Probe : public Component {
  LAGOON_COMPONENT(Probe)
};

TEST(ReactivePropertyTest, OwnerBoundObserverIsDroppedOnceItsObjectIsGone) {
  Log log;
  Scene scene(log, LocalDateTime::FromCivil(2024, 5, 1, 12, 0, 0));
  GameObject& pet = scene.CreateObject("Pet");
  Probe* probe = pet.AddComponent<Probe>();
  ReactiveFloat hunger(0.5f);
  std::vector<float> bound_heard;
  std::vector<float> free_heard;
  // Passing the component ties the observer's life to it; the one subscribed below has no owner
  // and serves as the control.
  hunger.Subscribe(*probe, [&bound_heard](const float& v) { bound_heard.push_back(v); });
  hunger.Subscribe([&free_heard](const float& v) { free_heard.push_back(v); });
  hunger.SetValue(0.6f);
  EXPECT_EQ(bound_heard, (std::vector<float>{0.5f, 0.6f}));

  // The pet reference and the probe pointer must not be used from here on.
  scene.DestroyImmediate(pet);
  // If the slot is reused, an owner check that looked at the slot alone would mistake the newcomer
  // for the pet and keep the observer alive.
  scene.CreateObject("Newcomer");  // may take the freed object slot
  hunger.SetValue(0.7f);
  EXPECT_EQ(bound_heard, (std::vector<float>{0.5f, 0.6f}));
  EXPECT_EQ(free_heard, (std::vector<float>{0.5f, 0.6f, 0.7f}));
  // Counted after a further set, so the test does not settle whether the observer goes when its
  // object is destroyed or at the next notification.
  EXPECT_EQ(hunger.ObserverCount(), 1u);
}

}  // namespace
}  // namespace lagoon
