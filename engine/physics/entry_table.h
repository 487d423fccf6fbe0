// EntryTable: the physics world's generational table of what has joined it. Add hands out an
// id (slot index and generation); Remove bumps the slot's generation, so an id kept past that
// resolves to nothing, even once the slot is reused. Entries keep one address for life (Bullet
// points into them) and are also listed in the order they were added, the order the world
// builds compounds and reports trigger entries in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/physics_id.h"

namespace lagoon::physics_detail {

template <class Entry, class Id>
class EntryTable {
 public:
  Id Add(std::unique_ptr<Entry> entry) {
    uint32_t index = 0;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    ordered_.push_back(entry.get());
    slot.entry = std::move(entry);
    return Id{index, slot.generation};
  }

  // The entry `id` names, or nullptr once it has left.
  Entry* Find(Id id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.entry.get() : nullptr;
  }

  // Destroys the entry; false if `id` had already left.
  bool Remove(Id id) {
    Entry* entry = Find(id);
    if (entry == nullptr) return false;
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), entry));
    Slot& slot = slots_[id.index];
    ++slot.generation;
    slot.entry.reset();
    free_.push_back(id.index);
    return true;
  }

  const std::vector<Entry*>& InOrder() const { return ordered_; }

 private:
  struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<Entry> entry;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry*> ordered_;  // by time of adding
};

}  // namespace lagoon::physics_detail
