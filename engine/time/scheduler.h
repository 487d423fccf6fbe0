// Scheduler: one-shot timers, intervals and periodic timers limited to N ticks, all in
// game time. Due entries run in the timer phase of the frame, oldest due time first; an
// entry created during that phase with no delay waits for the next frame's phase.
// Entries live in a slot pool; a Subscription is a generational handle to one, so a stale
// subscription is harmless. An entry bound to a component does nothing, and ends, once
// that component's object is gone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/inplace_function.h"
#include "engine/base/pool_handle.h"
#include "engine/base/slot_pool.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_system.h"

namespace lagoon {

class Scheduler;

// A timer's id in the scheduler's slot pool.
struct TimerTag;
using TimerId = Id<TimerTag>;

using TickCallback = InplaceFunction<void(int64_t tick), 48>;  // tick counts from 0

// A subscription must not outlive its scheduler (the scene's timers live as long as it).
class Subscription : public PoolHandle<Scheduler, TimerTag> {
 public:
  Subscription() = default;
  void Dispose();                                               // stops it; safe to repeat
  // Still scheduled. Already false inside a one-shot's callback and a periodic timer's
  // last tick, and once a bound object is gone.
  bool Active() const;
  // Ends the subscription when `component`'s object is destroyed.
  Subscription& AddTo(const Component& component);

 private:
  friend class Scheduler;
  Subscription(Scheduler* scheduler, TimerId id) : PoolHandle(scheduler, id) {}
};

// The scene's timers (Scene::Timers()) tick in the timer slot of the frame.
class Scheduler : public SceneSystem {
 public:
  // Due times this close to `now` count as reached: frame deltas summed in floating point
  // land a hair short of round times (30 steps of 1/60 s sum to just under 0.5 s).
  static constexpr double kDueTolerance = 1e-6;

  explicit Scheduler(const GameClock& clock);
  Scheduler(const Scheduler&) = delete;  // subscriptions point at their scheduler
  Scheduler& operator=(const Scheduler&) = delete;

  // Fires once, `delay` seconds from now.
  Subscription Timer(double delay_seconds, Callback on_fire);
  // Ticks every `period` seconds, the first one `period` from now, until disposed.
  // A period <= 0 ticks once per Update, the first at the next one.
  Subscription Interval(double period_seconds, TickCallback on_tick);
  // Ticks `count` times: the first after `first_delay` (0: as soon as possible), then every `period`.
  // A period <= 0 ticks once per Update; a count <= 0 schedules nothing.
  Subscription Periodic(double first_delay_seconds, double period_seconds, int count, TickCallback on_tick);

  // Runs every entry due at or before `now`, oldest due time first (an interval behind by
  // several periods catches up tick by tick). A callback calling Update again is ignored.
  void Update(double now);
  void Tick(const GameClock& clock) override { Update(clock.Time()); }
  // Live entries; one bound to a destroyed object counts until its due time comes.
  size_t ActiveCount() const;
  // Every timer, interval and periodic timer made so far: a change means the game started one.
  uint64_t MadeCount() const { return next_order_; }

 private:
  friend class Subscription;
  friend class PoolHandle<Scheduler, TimerTag>;

  enum class EntryState : uint8_t {
    Scheduled,  // in the due-time heap
    Pending,    // created during Update; joins the heap when it ends
    Running,    // its callback is running (moved out of the entry meanwhile)
  };

  struct Entry {
    Callback on_fire;       // one-shots
    TickCallback on_tick;   // intervals and periodic timers
    double due = 0.0;
    double period = 0.0;
    int64_t next_tick = 0;
    int64_t remaining = 0;  // ticks left; -1: until disposed
    uint64_t order = 0;     // creation order, breaks due-time ties
    const Scene* bound_scene = nullptr;
    ObjectId bound_object{};
    uint32_t heap_position = 0;  // while Scheduled
    EntryState state = EntryState::Pending;
    bool one_shot = false;
    bool bound = false;
  };

  Subscription Schedule(double delay_seconds, double period_seconds, int64_t count, bool one_shot,
                        Callback on_fire, TickCallback on_tick);
  bool Holds(TimerId id) const { return entries_.Holds(id); }
  void Release(uint32_t index);
  void Dispose(TimerId id);
  bool BoundObjectGone(const Entry& entry) const;

  // Min-heap of entry indices keyed by (due, order); entries know their position.
  bool Earlier(uint32_t a, uint32_t b) const;
  void HeapPush(uint32_t index);
  void HeapRemove(uint32_t position);
  void SiftUp(uint32_t position);
  void SiftDown(uint32_t position);
  void HeapPlace(uint32_t position, uint32_t index);

  const GameClock* clock_;
  SlotPool<Entry, TimerTag> entries_;
  std::vector<uint32_t> heap_;
  std::vector<uint32_t> pending_;  // entry indices created during Update
  uint64_t next_order_ = 0;
  bool updating_ = false;
};

}  // namespace lagoon
