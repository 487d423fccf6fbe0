// Scheduler: a pool of timer entries, a due-time min-heap over them, and a list of entries
// created mid-update that join the heap once the update ends. A running callback is moved
// out of its entry first, so the pool may grow and the entry may be disposed meanwhile.
#include "engine/time/scheduler.h"

#include <cmath>
#include <utility>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace lagoon {

// [Subscription] -----------------------------------------------------------------------

void Subscription::Dispose() {
  if (Scheduler* scheduler = Live()) scheduler->Dispose(id_);
  Forget();
}

bool Subscription::Active() const {
  const Scheduler* scheduler = Live();
  return scheduler != nullptr && !scheduler->BoundObjectGone(*scheduler->entries_.Find(id_));
}

Subscription& Subscription::AddTo(const Component& component) {
  if (Scheduler* scheduler = Live()) {
    Scheduler::Entry& entry = *scheduler->entries_.Find(id_);
    const GameObject& owner = component.Owner();
    entry.bound = true;
    entry.bound_scene = &owner.GetScene();
    entry.bound_object = owner.Id();
  }
  return *this;
}

// [Creation] ---------------------------------------------------------------------------

Scheduler::Scheduler(const GameClock& clock) : clock_(&clock) {
  // Room for a busy scene up front, so early frames do not grow the pool either.
  entries_.Reserve(64);
  heap_.reserve(64);
  pending_.reserve(64);
}

Subscription Scheduler::Timer(double delay_seconds, Callback on_fire) {
  return Schedule(delay_seconds, 0.0, 1, true, std::move(on_fire), nullptr);
}

Subscription Scheduler::Interval(double period_seconds, TickCallback on_tick) {
  const double first = period_seconds > 0.0 ? period_seconds : 0.0;
  return Schedule(first, period_seconds, -1, false, nullptr, std::move(on_tick));
}

Subscription Scheduler::Periodic(double first_delay_seconds, double period_seconds, int count,
                                 TickCallback on_tick) {
  if (count <= 0) return Subscription();
  return Schedule(first_delay_seconds, period_seconds, count, false, nullptr, std::move(on_tick));
}

Subscription Scheduler::Schedule(double delay_seconds, double period_seconds, int64_t count, bool one_shot,
                                 Callback on_fire, TickCallback on_tick) {
  // NaN would break the heap order; treat it like "no delay" / "no period".
  if (std::isnan(delay_seconds)) delay_seconds = 0.0;
  if (!(period_seconds > 0.0)) period_seconds = 0.0;

  const TimerId id = entries_.Allocate();  // a fresh Entry: unbound, nothing ticked yet
  Entry& entry = entries_[id.Index()];
  entry.on_fire = std::move(on_fire);
  entry.on_tick = std::move(on_tick);
  entry.due = clock_->Time() + delay_seconds;
  entry.period = period_seconds;
  entry.remaining = count;
  entry.order = next_order_++;
  entry.one_shot = one_shot;
  if (updating_) {
    entry.state = EntryState::Pending;
    pending_.push_back(id.Index());
  } else {
    HeapPush(id.Index());
  }
  return Subscription(this, id);
}

// [Pool] -------------------------------------------------------------------------------

void Scheduler::Release(uint32_t index) {
  Entry& entry = entries_[index];
  entry.on_fire.Reset();
  entry.on_tick.Reset();
  entries_.Free(index);  // every subscription to it now reads as ended
}

void Scheduler::Dispose(TimerId id) {
  Entry* entry = entries_.Find(id);
  if (entry == nullptr) return;
  // A pending entry stays listed in pending_; the merge skips it once it is no longer live.
  if (entry->state == EntryState::Scheduled) HeapRemove(entry->heap_position);
  Release(id.Index());
}

bool Scheduler::BoundObjectGone(const Entry& entry) const {
  return entry.bound && ResolveObject(entry.bound_scene, entry.bound_object) == nullptr;
}

size_t Scheduler::ActiveCount() const { return entries_.LiveCount(); }

// [Update] -----------------------------------------------------------------------------

void Scheduler::Update(double now) {
  if (updating_) return;  // a callback driving the scheduler itself would run entries out of order
  updating_ = true;
  const double limit = now + kDueTolerance;
  while (!heap_.empty() && entries_[heap_[0]].due <= limit) {
    const uint32_t index = heap_[0];
    HeapRemove(0);
    Entry& entry = entries_[index];
    if (BoundObjectGone(entry)) {
      Release(index);
      continue;
    }
    if (entry.one_shot) {
      Callback on_fire = std::move(entry.on_fire);
      Release(index);
      on_fire();
      continue;
    }

    TickCallback on_tick = std::move(entry.on_tick);
    const int64_t tick = entry.next_tick++;
    if (entry.remaining > 0 && --entry.remaining == 0) {
      Release(index);  // the last tick: the subscription reads as ended inside it
      on_tick(tick);
      continue;
    }
    const TimerId id = entries_.IdAt(index);
    entry.state = EntryState::Running;
    on_tick(tick);

    // The callback may have grown the pool (moving entries) or disposed this one.
    if (!entries_.Holds(id)) continue;
    Entry& after = entries_[index];
    after.on_tick = std::move(on_tick);
    const double next_due = after.due + after.period;
    if (next_due > after.due) {
      // From its own due time, not from `now`: no drift, and missed ticks catch up.
      after.due = next_due;
      HeapPush(index);
    } else {
      // No period (or one too small to move the due time): once per Update, never a loop.
      after.due = now;
      after.state = EntryState::Pending;
      pending_.push_back(index);
    }
  }
  updating_ = false;

  for (const uint32_t index : pending_) {
    if (entries_.LiveAt(index) && entries_[index].state == EntryState::Pending) HeapPush(index);
  }
  pending_.clear();
}

// [Heap] -------------------------------------------------------------------------------

bool Scheduler::Earlier(uint32_t a, uint32_t b) const {
  const Entry& x = entries_[a];
  const Entry& y = entries_[b];
  if (x.due != y.due) return x.due < y.due;
  return x.order < y.order;
}

void Scheduler::HeapPlace(uint32_t position, uint32_t index) {
  heap_[position] = index;
  entries_[index].heap_position = position;
}

void Scheduler::HeapPush(uint32_t index) {
  entries_[index].state = EntryState::Scheduled;
  heap_.push_back(index);
  const auto position = static_cast<uint32_t>(heap_.size() - 1);
  HeapPlace(position, index);
  SiftUp(position);
}

void Scheduler::HeapRemove(uint32_t position) {
  const uint32_t last = heap_.back();
  heap_.pop_back();
  if (position == heap_.size()) return;  // it was the last one
  HeapPlace(position, last);
  SiftUp(position);
  SiftDown(entries_[last].heap_position);
}

void Scheduler::SiftUp(uint32_t position) {
  const uint32_t index = heap_[position];
  while (position > 0) {
    const uint32_t parent = (position - 1) / 2;
    if (!Earlier(index, heap_[parent])) break;
    HeapPlace(position, heap_[parent]);
    position = parent;
  }
  HeapPlace(position, index);
}

void Scheduler::SiftDown(uint32_t position) {
  const uint32_t index = heap_[position];
  const auto size = static_cast<uint32_t>(heap_.size());
  while (true) {
    uint32_t child = 2 * position + 1;
    if (child >= size) break;
    if (child + 1 < size && Earlier(heap_[child + 1], heap_[child])) ++child;
    if (!Earlier(heap_[child], index)) break;
    HeapPlace(position, heap_[child]);
    position = child;
  }
  HeapPlace(position, index);
}

}  // namespace lagoon
