// ReactiveProperty: a value that tells its observers when it changes. A new observer hears
// the current value at once; after that only real changes are delivered, in subscription
// order. Observers may subscribe, unsubscribe or set the value while being notified; one
// bound to a component is dropped once that component's object is gone.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/id.h"
#include "engine/base/inplace_function.h"
#include "engine/base/slot_pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/handle.h"

namespace lagoon {

// An observer's id in its property's slot pool: once dropped, every copy of it reads as none.
struct ObserverTag;
using ObserverId = Id<ObserverTag>;

template <class T>
class ReactiveProperty {
 public:
  using Observer = InplaceFunction<void(const T&), 48>;

  explicit ReactiveProperty(T initial = T{}) : value_(std::move(initial)) {}
  // Observers usually capture the property's owner; a copy or move would leave them behind.
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;

  const T& Value() const { return value_; }

  // Notifies only if `value` differs. For floating point NaN counts as equal to NaN (so a
  // broken value is reported once, not every frame) and -0 as equal to +0.
  // Set from inside an observer, the new value is delivered at once to every observer not
  // currently running, and the outer notification stops: nobody hears a stale value after
  // a newer one.
  void SetValue(const T& value) {
    if (Same(value_, value)) return;
    value_ = value;
    const uint64_t change = ++change_;
    ++depth_;
    const size_t count = observers_.size();  // later subscribers already heard this value
    for (size_t i = 0; i < count && change_ == change; ++i) Deliver(i);
    --depth_;
    CompactIfIdle();
  }

  // Delivers the current value to `observer` before returning.
  ObserverId Subscribe(Observer observer) { return Add(std::move(observer), nullptr, ObjectId{}, false); }
  // As above, and the observer is dropped, unheard, once `owner`'s object is gone.
  ObserverId Subscribe(const Component& owner, Observer observer) {
    const GameObject& object = owner.Owner();
    return Add(std::move(observer), &object.GetScene(), object.Id(), true);
  }

  // Unknown, stale or repeated ids do nothing.
  void Unsubscribe(ObserverId id) {
    if (!ids_.Holds(id)) return;
    for (Slot& slot : observers_) {
      if (slot.id == id) {
        Drop(slot);
        break;
      }
    }
    CompactIfIdle();
  }

  // Observers still registered, counting owner-bound ones not yet found gone.
  size_t ObserverCount() const { return ids_.LiveCount(); }

 private:
  struct Slot {
    ObserverId id;  // none once dropped
    Observer observer;
    const Scene* owner_scene = nullptr;
    ObjectId owner_object{};
    bool bound = false;
  };

  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;
    }
  }

  ObserverId Add(Observer observer, const Scene* scene, ObjectId object, bool bound) {
    const ObserverId id = ids_.Allocate();
    observers_.push_back(Slot{id, std::move(observer), scene, object, bound});
    ++depth_;
    Deliver(observers_.size() - 1);
    --depth_;
    CompactIfIdle();
    return id;
  }

  void Deliver(size_t i) {
    Slot& slot = observers_[i];
    if (!slot.id || !slot.observer) return;  // dropped, or running further up the stack
    if (slot.bound && ResolveObject(slot.owner_scene, slot.owner_object) == nullptr) {
      Drop(slot);
      return;
    }
    // Moved out while it runs: a subscription from inside may grow (move) the vector.
    const ObserverId id = slot.id;
    Observer running = std::move(slot.observer);
    running(value_);
    Slot& after = observers_[i];  // slots never shift while depth_ > 0
    if (after.id == id) after.observer = std::move(running);
  }

  void Drop(Slot& slot) {
    ids_.Free(slot.id.Index());
    slot.id = ObserverId{};
    slot.observer.Reset();
    has_dropped_ = true;
  }

  // Slots are only erased when no notification is running, so indices stay valid inside one.
  void CompactIfIdle() {
    if (depth_ > 0 || !has_dropped_) return;
    size_t kept = 0;
    for (size_t i = 0; i < observers_.size(); ++i) {
      if (!observers_[i].id) continue;
      if (kept != i) observers_[kept] = std::move(observers_[i]);
      ++kept;
    }
    observers_.erase(observers_.begin() + static_cast<std::ptrdiff_t>(kept), observers_.end());
    has_dropped_ = false;
  }

  T value_;
  std::vector<Slot> observers_;
  SlotPool<bool, ObserverTag> ids_;  // which ids are live; the observers keep subscription order
  uint64_t change_ = 0;
  int depth_ = 0;
  bool has_dropped_ = false;
};

using ReactiveFloat = ReactiveProperty<float>;

}  // namespace lagoon
