// EntryTable: the physics world's generational table of what has joined it. Add hands out an
// Id<Tag> (slot index and generation); Remove bumps the slot's generation, so an id kept past
// that resolves to nothing, even once the slot is reused. Entries keep one address for life (Bullet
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

template <class Entry, class Tag>
class EntryTable {
 public:
  Id<Tag> Add(std::unique_ptr<Entry> entry) {
    const Id<Tag> id = slots_.Allocate();
    ordered_.push_back(entry.get());
    slots_[id.Index()] = std::move(entry);
    return id;
  }

  // The entry `id` names, or nullptr once it has left.
  Entry* Find(Id<Tag> id) const {
    const std::unique_ptr<Entry>* entry = slots_.Find(id);
    return entry != nullptr ? entry->get() : nullptr;
  }

  // Destroys the entry; false if `id` had already left.
  bool Remove(Id<Tag> id) {
    Entry* entry = Find(id);
    if (entry == nullptr) return false;
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), entry));
    slots_[id.Index()].reset();
    slots_.Free(id.Index());
    return true;
  }

  const std::vector<Entry*>& InOrder() const { return ordered_; }

 private:
  SlotPool<std::unique_ptr<Entry>, Tag> slots_;
  std::vector<Entry*> ordered_;  // by time of adding
};

}  // namespace lagoon::physics_detail
