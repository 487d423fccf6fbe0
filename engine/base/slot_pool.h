// SlotPool: values kept in reusable slots and named by generational ids (Id<Tag>: index +
// generation). Freeing a slot bumps its generation, so every id handed out for it reads as
// none from then on, never as the slot's next occupant; every lookup checks. Freed slots
// are reused most recently freed first, so a warmed-up pool allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/id.h"

namespace lagoon {

// `Tag` names the kind of id the pool hands out: one pool's ids are not another kind's.
template <class T, class Tag>
class SlotPool {
 public:
  using IdType = Id<Tag>;

  // Room for `count` slots up front, so early use does not grow the pool either.
  void Reserve(size_t count) {
    slots_.reserve(count);
    free_.reserve(count);
  }

  // Takes the most recently freed slot, or a new one; its value starts as T{}.
  IdType Allocate() {
    uint32_t index = 0;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.value = T{};
    slot.state = State::Live;
    ++live_count_;
    return IdType(index, slot.generation);
  }

  // Ends a live slot's ids (they read as none from now on) but keeps the slot out of reuse
  // until Recycle: its owner may still be running code stored in it.
  void Retire(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.state != State::Live) return;
    slot.state = State::Retired;
    ++slot.generation;
    --live_count_;
  }
  // Lets a retired slot be reused; anything else is left alone.
  void Recycle(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.state != State::Retired) return;
    slot.state = State::Free;
    free_.push_back(index);
  }
  // Retire and Recycle in one: for owners running nothing stored in the slot.
  void Free(uint32_t index) {
    Retire(index);
    Recycle(index);
  }

  // The live value `id` names; nullptr for a stale, freed or foreign id.
  T* Find(IdType id) { return Holds(id) ? &slots_[id.Index()].value : nullptr; }
  const T* Find(IdType id) const { return Holds(id) ? &slots_[id.Index()].value : nullptr; }
  bool Holds(IdType id) const {
    return id.Index() < slots_.size() && slots_[id.Index()].generation == id.Generation() &&
           slots_[id.Index()].state == State::Live;
  }

  bool LiveAt(uint32_t index) const { return index < slots_.size() && slots_[index].state == State::Live; }
  // The id a slot answers to now (while live).
  IdType IdAt(uint32_t index) const { return IdType(index, slots_[index].generation); }
  // Any slot by index, live or not: for the owner walking indices it keeps itself.
  T& operator[](uint32_t index) { return slots_[index].value; }
  const T& operator[](uint32_t index) const { return slots_[index].value; }

  size_t Size() const { return slots_.size(); }                 // slots made so far
  size_t LiveCount() const { return live_count_; }

 private:
  enum class State : uint8_t {
    Free,     // in the free list (or never used)
    Live,     // allocated; its current id finds it
    Retired,  // ids ended, not yet back in the free list
  };
  struct Slot {
    T value{};
    uint32_t generation = 0;
    State state = State::Free;
  };

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_count_ = 0;
};

}  // namespace lagoon
