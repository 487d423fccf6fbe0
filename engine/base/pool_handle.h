// PoolHandle: the base of handles to entries a system keeps in a SlotPool (a timer
// subscription, a tween): the system and the entry's generational id. Every call on such a
// handle starts with the one check, Live(), so a stale handle does nothing.
#pragma once

#include "engine/base/id.h"

namespace lagoon {

// System must offer `bool Holds(Id<Tag>) const` (it may keep it private and befriend us).
template <class System, class Tag>
class PoolHandle {
 public:
  lagoon::Id<Tag> Id() const { return id_; }

 protected:
  PoolHandle() = default;
  PoolHandle(System* system, lagoon::Id<Tag> id) : system_(system), id_(id) {}

  // The system, while the entry this handle names is still live in it; else nullptr.
  System* Live() const { return system_ != nullptr && system_->Holds(id_) ? system_ : nullptr; }
  void Forget() { system_ = nullptr; }

  System* system_ = nullptr;
  lagoon::Id<Tag> id_{};
};

}  // namespace lagoon
