// Scheduler tests: one-shots, intervals and periodic timers on a hand-driven game clock,
// disposal and creation from inside callbacks, ordering, and entries bound to objects.
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

// Drives a Scheduler with time moved by hand and checks which callbacks run, in what order, and
// what Subscription::Active and ActiveCount report afterwards. Table-driven tests build a local
// clock and scheduler for each case, so time starts afresh, while the others share the fixture's
// pair. The binding tests step a whole Scene instead, because AddTo ties an entry to a component
// whose object the scene destroys. Callbacks capture test locals by reference, so those locals
// must outlive the last update that can still fire them.
constexpr double kFrame = 1.0 / 60.0;

class SchedulerTest : public ::testing::Test {
 protected:
  // The clock moves before Update, which takes the absolute time and not the delta, so callbacks
  // that read the clock see the time of the frame they run in.
  void Frame(double delta) {
    clock_.Advance(delta);
    timers_.Update(clock_.Time());
  }

  GameClock clock_;
  // Must stay below clock_: members are built in declaration order, and the scheduler is
  // constructed from the clock.
  Scheduler timers_{clock_};
};

// [One-shots] --------------------------------------------------------------------------

TEST_F(SchedulerTest, OneShotFiresOnceOnTheFrameItsDelayIsReached) {
  struct Case {
    double delay;
    double step;
    int frame;  // first frame whose time reaches the delay
  };
  // A delay between two frames waits for the later one: 0.25 with steps of 0.1 passes 0.1 and 0.2
  // and fires at 0.3, frame 3. Zero and negative delays fire on the first update, not during the
  // Timer call.
  const Case cases[] = {
      {0.5, kFrame, 30}, {1.0, kFrame, 60}, {0.1, kFrame, 6}, {0.25, 0.1, 3},
      {0.3, 0.1, 3},     {0.0, kFrame, 1},  {-2.0, 0.1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay) + " step " + std::to_string(c.step));
    GameClock clock;
    Scheduler timers(clock);
    std::vector<int> fired_at;
    // Captured by reference and reused as the loop variable below, so the callback records the
    // number of the frame being updated. Had the timer fired while being created, it would record
    // 0.
    int frame = 0;
    // The returned Subscription is dropped and the timer still has to fire: letting go of a handle
    // does not cancel its entry.
    timers.Timer(c.delay, [&fired_at, &frame] { fired_at.push_back(frame); });
    // Runs 60 frames past the expected one, so a second firing would show up as an extra element
    // in fired_at.
    for (frame = 1; frame <= c.frame + 60; ++frame) {
      clock.Advance(c.step);
      timers.Update(clock.Time());
    }
    EXPECT_EQ(fired_at, std::vector<int>{c.frame});
  }
}

TEST_F(SchedulerTest, OneShotEndsAfterFiring) {
  int fired = 0;
  Subscription timer = timers_.Timer(0.5, [&fired] { ++fired; });
  EXPECT_TRUE(timer.Active());
  EXPECT_EQ(timers_.ActiveCount(), 1u);
  Frame(0.4);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(timer.Active());
  // 0.4 + 0.1 reaches the 0.5 delay. The entry is gone in the same update that fires it, not one
  // frame later.
  Frame(0.1);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.Active());
  EXPECT_EQ(timers_.ActiveCount(), 0u);
  timer.Dispose();  // after it finished: harmless
  Frame(10.0);
  EXPECT_EQ(fired, 1);
}

// [Intervals] --------------------------------------------------------------------------

TEST_F(SchedulerTest, IntervalTicksEveryPeriodWithCountingIndices) {
  std::vector<std::pair<int64_t, double>> ticks;
  const GameClock* clock = &clock_;
  timers_.Interval(1.0, [&ticks, clock](int64_t tick) { ticks.emplace_back(tick, clock->Time()); });
  // A step of 0.25 is exact in binary, so frames land right on 1, 2 and 3 seconds. The first tick
  // comes after one full period, not at creation, which gives three ticks in 3.25 s.
  for (int i = 0; i < 13; ++i) Frame(0.25);  // up to 3.25 s
  ASSERT_EQ(ticks.size(), 3u);
  for (size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].first, static_cast<int64_t>(i));
    EXPECT_NEAR(ticks[i].second, static_cast<double>(i + 1), 1e-9);
  }
  // An interval has no end of its own, so it still counts as active after its ticks.
  EXPECT_EQ(timers_.ActiveCount(), 1u);
}

TEST_F(SchedulerTest, IntervalCatchesUpEveryMissedTickInOneUpdate) {
  std::vector<int64_t> ticks;
  timers_.Interval(1.0, [&ticks](int64_t tick) { ticks.push_back(tick); });
  // Ticks were due at 1, 2 and 3, and all of them run in this one update with their own indices
  // instead of being merged into one.
  Frame(3.5);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
  Frame(0.4);  // 3.9: the next one is due at 4
  EXPECT_EQ(ticks.size(), 3u);
  Frame(0.1);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2, 3}));
}

TEST_F(SchedulerTest, IntervalKeepsItsOwnRhythmWhenFramesDoNotDivideThePeriod) {
  // Ticks are due at 0.3, 0.6, ...; rescheduling from the frame time instead would slip to
  // one tick every other frame (50 over these 25 s) instead of 83.
  int ticks = 0;
  timers_.Interval(0.3, [&ticks](int64_t) { ++ticks; });
  for (int i = 0; i < 100; ++i) Frame(0.25);
  EXPECT_EQ(ticks, 83);
}

TEST_F(SchedulerTest, CatchUpTicksInterleaveWithOtherEntriesInDueOrder) {
  std::vector<std::string> order;
  timers_.Interval(1.0, [&order](int64_t tick) { order.push_back("interval " + std::to_string(tick)); });
  timers_.Timer(2.5, [&order] { order.push_back("timer"); });
  // The due times within this single update are 1, 2, 2.5 and 3. The interval has to line up again
  // by due time after each tick; finishing its whole catch-up first would put the timer last.
  Frame(3.5);
  EXPECT_EQ(order, (std::vector<std::string>{"interval 0", "interval 1", "timer", "interval 2"}));
}

// [Periodic] ---------------------------------------------------------------------------

TEST_F(SchedulerTest, PeriodicRunsExactlyCountTicksThenEnds) {
  struct Case {
    double first;
    double period;
    int count;
    double step;
    std::vector<double> tick_times;
  };
  // Tick n is due at first + n * period: a first of 1.0 and a period of 0.5 with count 2 give 1.0
  // and 1.5. Each step divides the due times, so a tick is seen at its exact time.
  const Case cases[] = {
      {0.0, 0.5, 3, 0.25, {0.0, 0.5, 1.0}},  // first tick in the Update of the creating frame
      {1.0, 0.5, 2, 0.25, {1.0, 1.5}},
      {0.2, 1.0, 1, 0.1, {0.2}},
      {0.0, 2.0, 4, 0.5, {0.0, 2.0, 4.0, 6.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("first " + std::to_string(c.first) + " count " + std::to_string(c.count));
    GameClock clock;
    Scheduler timers(clock);
    std::vector<std::pair<int64_t, double>> ticks;
    const GameClock* clock_ptr = &clock;
    Subscription periodic = timers.Periodic(
        c.first, c.period, c.count, [&ticks, clock_ptr](int64_t tick) { ticks.emplace_back(tick, clock_ptr->Time()); });
    timers.Update(clock.Time());  // the timer phase of the frame that created it
    // Goes three periods and a second past the last expected tick, which leaves room for surplus
    // ticks to appear. For the first row that is 1.0 + 1.5 + 1.0 = 3.5.
    const double end = c.tick_times.back() + 3.0 * c.period + 1.0;
    while (clock.Time() < end) {
      clock.Advance(c.step);
      timers.Update(clock.Time());
    }
    ASSERT_EQ(ticks.size(), c.tick_times.size());
    for (size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_EQ(ticks[i].first, static_cast<int64_t>(i));
      EXPECT_NEAR(ticks[i].second, c.tick_times[i], 1e-9);
    }
    EXPECT_FALSE(periodic.Active());
    EXPECT_EQ(timers.ActiveCount(), 0u);
  }
}

TEST_F(SchedulerTest, PeriodicWithoutTicksSchedulesNothing) {
  // The smallest int is included because negating it or subtracting one from it would overflow, so
  // a count has to be rejected before any arithmetic is done on it.
  for (const int count : {0, -3, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(count);
    int ticks = 0;
    Subscription periodic = timers_.Periodic(0.0, 0.1, count, [&ticks](int64_t) { ++ticks; });
    // The handle is inactive from the start, before any update has had a chance to end the entry.
    EXPECT_FALSE(periodic.Active());
    EXPECT_EQ(timers_.ActiveCount(), 0u);
    Frame(1.0);
    EXPECT_EQ(ticks, 0);
  }
}

TEST_F(SchedulerTest, LastPeriodicTickAlreadyReadsAsEnded) {
  // Declared before the call so the callback can capture it by reference; by the time Frame runs
  // the callback, it holds the real handle.
  Subscription periodic;
  std::vector<bool> active_inside;
  periodic = timers_.Periodic(0.0, 1.0, 2, [&periodic, &active_inside](int64_t) {
    active_inside.push_back(periodic.Active());
  });
  // The ticks due at 0 and 1 both run in this update. The entry is ended before its last callback
  // is invoked, so that callback sees Active() as false while the first one sees true.
  Frame(5.0);
  EXPECT_EQ(active_inside, (std::vector<bool>{true, false}));
}

TEST_F(SchedulerTest, NonPositivePeriodTicksOncePerUpdate) {
  using Make = Subscription (*)(Scheduler&, TickCallback);
  struct Case {
    const char* name;
    double created_at;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    Make make;
    int expected_ticks;  // over five updates
  };
  // Without a usable period, catching up would never pass the current time, so such entries get
  // one tick per update. NaN needs its own row because every ordered comparison with it is false,
  // and a test like period <= 0 would let it through. The count still applies: x3 stops after
  // three of the five updates, while x9 has reached just five.
  const Case cases[] = {
      {"interval 0", 0.0, [](Scheduler& s, TickCallback cb) { return s.Interval(0.0, std::move(cb)); }, 5},
      {"interval -1", 0.0, [](Scheduler& s, TickCallback cb) { return s.Interval(-1.0, std::move(cb)); }, 5},
      {"interval NaN", 0.0, [](Scheduler& s, TickCallback cb) { return s.Interval(std::nan(""), std::move(cb)); }, 5},
      {"periodic 0 x3", 0.0, [](Scheduler& s, TickCallback cb) { return s.Periodic(0.0, 0.0, 3, std::move(cb)); }, 3},
      // Far from zero, a period this small no longer moves the due time at all.
      {"periodic tiny x9", 1000.0,
       [](Scheduler& s, TickCallback cb) { return s.Periodic(0.0, 1e-300, 9, std::move(cb)); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameClock clock;
    Scheduler timers(clock);
    // Moves the clock before the entry is made. At 1000, adding 1e-300 gives 1000 again, so a
    // positive period can still leave the due time where it was.
    clock.Advance(c.created_at);
    int ticks = 0;
    c.make(timers, [&ticks](int64_t) { ++ticks; });
    for (int i = 0; i < 5; ++i) {
      clock.Advance(10.0);  // big jumps: catching up must not spin
      timers.Update(clock.Time());
    }
    EXPECT_EQ(ticks, c.expected_ticks);
  }
}

// [Disposal] ---------------------------------------------------------------------------

TEST_F(SchedulerTest, IntervalDisposedInsideItsOwnCallbackStopsDuringCatchUp) {
  Subscription interval;
  std::vector<int64_t> ticks;
  interval = timers_.Interval(1.0, [&interval, &ticks](int64_t tick) {
    ticks.push_back(tick);
    // Tick 1 is due at 2 s, inside a 10 s frame. The handle is disposed while eight more ticks are
    // due in the same update, and none of them may run.
    if (tick == 1) {
      interval.Dispose();
      interval.Dispose();  // twice, still inside
    }
  });
  Frame(10.0);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1}));
  EXPECT_FALSE(interval.Active());
  EXPECT_EQ(timers_.ActiveCount(), 0u);
  Frame(10.0);
  EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(SchedulerTest, OneShotDisposingItselfWhileFiringIsHarmless) {
  Subscription timer;
  int fired = 0;
  timer = timers_.Timer(0.1, [&timer, &fired] {
    ++fired;
    // The entry is already firing when it is disposed, so ending it here and again after the
    // callback must not count twice or free its slot twice.
    timer.Dispose();
  });
  Frame(1.0);
  Frame(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timers_.ActiveCount(), 0u);
}

TEST_F(SchedulerTest, DisposeIsSafeOnAnySubscription) {
  // A default-constructed Subscription belongs to no entry, yet Dispose and Active can be called
  // on it.
  Subscription none;
  none.Dispose();
  none.Dispose();
  EXPECT_FALSE(none.Active());
  EXPECT_EQ(timers_.ActiveCount(), 0u);
}

TEST_F(SchedulerTest, StaleSubscriptionDoesNotTouchAnEntryReusingItsSlot) {
  int first = 0;
  int second = 0;
  Subscription old_timer = timers_.Timer(0.1, [&first] { ++first; });
  Frame(0.1);
  ASSERT_EQ(first, 1);
  Subscription new_timer = timers_.Timer(1.0, [&second] { ++second; });  // takes the freed slot
  // The old handle still names the reused slot, but for an earlier occupant, so disposing it must
  // leave the new timer running.
  old_timer.Dispose();
  EXPECT_FALSE(old_timer.Active());
  EXPECT_TRUE(new_timer.Active());
  // The new timer was created at 0.1, so it is due at 1.1, which this frame reaches.
  Frame(1.0);
  EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, CallbackDisposingLaterEntriesStopsThem) {
  std::vector<std::string> order;
  Subscription same_time;
  Subscription later;
  // Captures same_time and later before they are assigned. That works because the callback first
  // runs inside Frame, when both hold their handles.
  timers_.Timer(1.0, [&] {
    order.push_back("first");
    same_time.Dispose();
    later.Dispose();
  });
  same_time = timers_.Timer(1.0, [&order] { order.push_back("same time"); });
  later = timers_.Timer(2.0, [&order] { order.push_back("later"); });
  timers_.Timer(3.0, [&order] { order.push_back("last"); });
  // All four entries are due within this one update, so the disposals must take effect on entries
  // whose time has already come, including one with the same due time.
  Frame(5.0);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(timers_.ActiveCount(), 0u);
}

TEST_F(SchedulerTest, ManyEntriesDisposedFromACallbackLeaveTheRestInOrder) {
  // Removing entries from the middle of the due-time queue must keep it ordered.
  constexpr int kCount = 300;
  uint32_t seed = 12345;
  std::vector<double> delays;
  std::vector<Subscription> subs;
  std::vector<int> fired;
  for (int i = 0; i < kCount; ++i) {
    // Unsigned arithmetic wraps by definition, so the fixed seed gives the same delays on every
    // run and platform.
    seed = seed * 1664525u + 1013904223u;
    // Delays fall between 1.00 and 10.99 in steps of 0.01. Two timers may draw the same one, which
    // is why the final check also compares creation order.
    delays.push_back(1.0 + static_cast<double>(seed % 1000) / 100.0);
    subs.push_back(timers_.Timer(delays.back(), [&fired, i] { fired.push_back(i); }));
  }
  // Due at 0.5, before the shortest possible delay of 1.0, so no timer in subs has fired when
  // every third one is disposed.
  timers_.Timer(0.5, [&subs] {
    for (size_t i = 0; i < subs.size(); i += 3) subs[i].Dispose();
  });
  Frame(0.5);
  // Indices 0, 3, ..., 297 are disposed: (300 + 2) / 3 = 100, rounding up in integer division.
  // That leaves 200, as the disposing timer has itself ended.
  EXPECT_EQ(timers_.ActiveCount(), static_cast<size_t>(kCount - (kCount + 2) / 3));
  Frame(20.0);
  ASSERT_EQ(fired.size(), static_cast<size_t>(kCount - (kCount + 2) / 3));
  for (size_t k = 0; k < fired.size(); ++k) {
    EXPECT_NE(fired[k] % 3, 0) << "disposed timer " << fired[k] << " fired";
    if (k == 0) continue;
    const int a = fired[k - 1];
    const int b = fired[k];
    // The timers were all created at the same clock time, so comparing delays is the same as
    // comparing due times; equal delays fall back to the creation index.
    EXPECT_TRUE(delays[a] < delays[b] || (delays[a] == delays[b] && a < b)) << a << " before " << b;
  }
}

// [Order and creation during Update] ---------------------------------------------------

TEST_F(SchedulerTest, EntriesRunInDueOrderThenCreationOrder) {
  std::string order;
  const std::pair<char, double> timers[] = {{'a', 3.0}, {'b', 1.0}, {'c', 2.0}, {'d', 1.0}, {'e', 0.5}};
  for (const auto& [name, delay] : timers) {
    // A structured binding cannot be captured by a lambda in C++17, so the name is copied into an
    // ordinary variable first.
    const char tag = name;
    timers_.Timer(delay, [&order, tag] { order.push_back(tag); });
  }
  Frame(5.0);
  // e is due at 0.5, then b and d tie at 1.0 and keep their creation order, followed by c at 2.0
  // and a at 3.0.
  EXPECT_EQ(order, "ebdca");
}

TEST_F(SchedulerTest, EntryCreatedInsideACallbackWaitsForTheNextUpdate) {
  std::vector<std::string> order;
  timers_.Timer(1.0, [this, &order] {
    order.push_back("outer");
    timers_.Timer(0.0, [&order] { order.push_back("no delay"); });
    timers_.Timer(-5.0, [&order] { order.push_back("negative delay"); });
    timers_.Periodic(0.0, 0.0, 1, [&order](int64_t) { order.push_back("periodic"); });
  });
  Frame(1.0);
  // The three new entries are already due, yet they wait. Running them here would let a callback
  // that keeps creating zero-delay timers hold Update forever.
  EXPECT_EQ(order, std::vector<std::string>{"outer"});
  EXPECT_EQ(timers_.ActiveCount(), 3u);
  timers_.Update(clock_.Time());  // the next frame's timer phase, no time passed
  // The negative delay runs first although it was created second: its due time is 1 - 5 = -4,
  // ahead of the other two at 1, which keep their creation order.
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "negative delay", "no delay", "periodic"}));
}

TEST_F(SchedulerTest, IntervalCreatingTimersEveryTickNeverLoopsWithinAnUpdate) {
  // Each tick spawns far more entries than the pool holds, so the pool grows mid-callback.
  int spawned_fired = 0;
  std::vector<int64_t> ticks;
  timers_.Interval(1.0, [this, &spawned_fired, &ticks](int64_t tick) {
    ticks.push_back(tick);
    for (int i = 0; i < 200; ++i) timers_.Timer(0.0, [&spawned_fired] { ++spawned_fired; });
  });
  Frame(2.0);  // ticks 0 and 1 catch up; their spawn waits
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(spawned_fired, 0);
  // Two ticks with 200 timers each, plus the interval itself.
  EXPECT_EQ(timers_.ActiveCount(), 401u);
  // At 2.5 s the waiting timers run, but the interval's next tick is due at 3, so nothing new is
  // spawned and one entry remains.
  Frame(0.5);
  EXPECT_EQ(spawned_fired, 400);
  EXPECT_EQ(timers_.ActiveCount(), 1u);
}

TEST_F(SchedulerTest, UpdateCalledFromACallbackIsIgnored) {
  std::vector<std::string> order;
  timers_.Timer(1.0, [this, &order] {
    order.push_back("first");
    // Time 100 is past the far timer's 50, so honouring this nested call would run it. The outer
    // update carries on with its own time.
    timers_.Update(100.0);
  });
  timers_.Timer(50.0, [&order] { order.push_back("far"); });
  Frame(1.0);
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_EQ(timers_.ActiveCount(), 1u);
}

// [Bound to objects] -------------------------------------------------------------------

class Probe : public Component {
  // An empty component is enough, since the tests just need something on an object to hand to
  // AddTo.
  LAGOON_COMPONENT(Probe)
};

class SchedulerBindingTest : public ::testing::Test {
 protected:
  Log log_;
  // Must follow log_, which it is constructed from.
  Scene scene_{log_, LocalDateTime::FromCivil(2024, 5, 1, 12, 0, 0)};
};

TEST_F(SchedulerBindingTest, BoundIntervalStopsOnceItsObjectIsDestroyed) {
  enum class Removal { Immediate, EndOfFrame, ParentDestroyed };
  for (const Removal removal : {Removal::Immediate, Removal::EndOfFrame, Removal::ParentDestroyed}) {
    SCOPED_TRACE(static_cast<int>(removal));
    // A fresh scene for each removal keeps ticks, clock and slots of one case from affecting the
    // next.
    Log log;
    Scene scene(log, LocalDateTime::FromCivil(2024, 5, 1, 12, 0, 0));
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& pet = scene.CreateObject("Pet", &parent);
    Probe* probe = pet.AddComponent<Probe>();
    int ticks = 0;
    // AddTo hands back a subscription, so the call can be chained and the handle still used to
    // watch the entry.
    Subscription interval = scene.System<Scheduler>().Interval(0.1, [&ticks](int64_t) { ++ticks; }).AddTo(*probe);
    for (int i = 0; i < 3; ++i) scene.Step(0.1);
    ASSERT_EQ(ticks, 3);
    EXPECT_TRUE(interval.Active());

    switch (removal) {
      case Removal::Immediate: scene.DestroyImmediate(pet); break;
      // Destroy alone is deferred, so a step is needed for it to take effect. The clock goes from
      // 0.3 to 0.31, short of the next tick at 0.4, so the tick count stays 3.
      case Removal::EndOfFrame: scene.Destroy(pet); scene.Step(0.01); break;
      case Removal::ParentDestroyed: scene.DestroyImmediate(parent); break;
    }
    EXPECT_FALSE(interval.Active());
    scene.CreateObject("Newcomer");  // may take the freed object slot
    // Half a second would bring about five more ticks if the interval were still running.
    for (int i = 0; i < 5; ++i) scene.Step(0.1);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scene.System<Scheduler>().ActiveCount(), 0u);
  }
}

TEST_F(SchedulerBindingTest, BoundTimerRunsWhileItsObjectLives) {
  GameObject& pet = scene_.CreateObject("Pet");
  Probe* probe = pet.AddComponent<Probe>();
  GameObject& other = scene_.CreateObject("Other");
  int fired = 0;
  scene_.System<Scheduler>().Timer(0.5, [&fired] { ++fired; }).AddTo(*probe);
  scene_.DestroyImmediate(other);  // an unrelated object going away changes nothing
  // 30 frames of 1/60 s reach the 0.5 s delay on the last one.
  for (int i = 0; i < 30; ++i) scene_.Step(kFrame);
  EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerBindingTest, BindingAnEndedSubscriptionLeavesItsSlotsNextUserAlone) {
  GameObject& pet = scene_.CreateObject("Pet");
  Probe* probe = pet.AddComponent<Probe>();
  Subscription ended = scene_.System<Scheduler>().Timer(0.0, [] {});
  scene_.Step(kFrame);
  ASSERT_FALSE(ended.Active());
  int fired = 0;
  scene_.System<Scheduler>().Timer(0.5, [&fired] { ++fired; });  // takes the freed slot
  // The subscription has ended, so this must bind nothing. If it bound the timer now in that slot,
  // destroying pet would stop it and fired would stay 0.
  ended.AddTo(*probe);
  scene_.DestroyImmediate(pet);
  for (int i = 0; i < 30; ++i) scene_.Step(kFrame);
  EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerBindingTest, BoundTimerDueInTheFrameItsObjectIsDestroyedDoesNotRun) {
  GameObject& pet = scene_.CreateObject("Pet");
  Probe* probe = pet.AddComponent<Probe>();
  int fired = 0;
  scene_.System<Scheduler>().Timer(0.5, [&fired] { ++fired; }).AddTo(*probe);
  scene_.Step(0.4);
  // Destroyed at 0.4, before the due time of 0.5. The next step goes to 0.6, where the timer would
  // have fired.
  scene_.DestroyImmediate(pet);
  scene_.Step(0.2);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(scene_.System<Scheduler>().ActiveCount(), 0u);
}

}  // namespace
}  // namespace lagoon
