// TouchTable: the collider pairs found touching, by the two colliders' serials, each with the
// last step it was found in, in one open table (linear probing). A step marks the pairs it
// finds; one found in the step before as well is a lasting touch. Pairs that stopped touching
// stay behind until the table fills, then the ones still current are copied into a clean table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lagoon::physics_detail {

class TouchTable {
 public:
  // Marks the pair touching in `step`; true if it was touching in `step - 1` too. Steps rise
  // by one from 1, and a pair is marked at most once a step.
  bool Mark(uint64_t first, uint64_t second, uint64_t step) {
    if (4 * (used_ + 1) > 3 * slots_.size()) Rebuild(step);
    const size_t mask = slots_.size() - 1;
    for (size_t i = HashOf(first, second) & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.first == 0) {
        slot = Slot{first, second, step};
        ++used_;
        return false;
      }
      if (slot.first == first && slot.second == second) {
        const bool lasting = slot.step + 1 == step;
        slot.step = step;
        return lasting;
      }
    }
  }

 private:
  struct Slot {
    uint64_t first = 0;  // 0: empty (serials start at 1)
    uint64_t second = 0;
    uint64_t step = 0;
  };

  static size_t HashOf(uint64_t first, uint64_t second) {
    // Serials are small and close together: mix them so neighbours spread over the table.
    uint64_t h = first * 0x9E3779B97F4A7C15ull ^ (second + 0x632BE59BD9B4E019ull);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<size_t>(h);
  }

  // Keeps the pairs marked in this step or the one before (the ones this step still asks
  // about), in a table at most half full: small enough to stay in the cache, with room left
  // for a quarter of it to come and go before the next clean-up.
  void Rebuild(uint64_t step) {
    size_t current = 0;
    for (const Slot& slot : slots_) current += slot.first != 0 && slot.step + 1 >= step ? 1 : 0;
    size_t capacity = 64;
    while (capacity < 2 * (current + 1)) capacity *= 2;
    spare_.assign(capacity, Slot{});
    const size_t mask = capacity - 1;
    for (const Slot& slot : slots_) {
      if (slot.first == 0 || slot.step + 1 < step) continue;
      size_t i = HashOf(slot.first, slot.second) & mask;
      while (spare_[i].first != 0) i = (i + 1) & mask;
      spare_[i] = slot;
    }
    slots_.swap(spare_);
    used_ = current;
  }

  std::vector<Slot> slots_;  // a power of two long, or empty
  std::vector<Slot> spare_;  // the last table, kept for its memory
  size_t used_ = 0;          // slots holding a pair, current or not
};

}  // namespace lagoon::physics_detail
