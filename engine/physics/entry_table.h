// EntryTable: the physics world's generational table of what has joined it. Add hands out an
// id (slot index and generation); Remove bumps the slot's generation, so an id kept past that
// resolves to nothing, even once the slot is reused. Entries keep one address for life (Bullet
// points into them) and are also listed in the order they were added, the order the world
// builds compounds and reports trigger entries in.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/slot_pool.h"
#include "engine/physics/physics_id.h"

namespace lagoon::physics_detail {

template <class Entry, class Id>
class EntryTable {
 public:
  Id Add(std::unique_ptr<Entry> entry) {
    const SlotId slot = slots_.Allocate();
    ordered_.push_back(entry.get());
    slots_[slot.index] = std::move(entry);
    return Id{slot.index, slot.generation};
  }

  // The entry `id` names, or nullptr once it has left.
  Entry* Find(Id id) const {
    const std::unique_ptr<Entry>* entry = slots_.Find(SlotId{id.index, id.generation});
    return entry != nullptr ? entry->get() : nullptr;
  }

  // Destroys the entry; false if `id` had already left.
  bool Remove(Id id) {
    Entry* entry = Find(id);
    if (entry == nullptr) return false;
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), entry));
    slots_[id.index].reset();
    slots_.Free(id.index);
    return true;
  }

  const std::vector<Entry*>& InOrder() const { return ordered_; }

 private:
  SlotPool<std::unique_ptr<Entry>> slots_;
  std::vector<Entry*> ordered_;  // by time of adding
};

}  // namespace lagoon::physics_detail
