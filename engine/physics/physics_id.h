// Ids the physics world hands out for what joins it: a slot index and that slot's generation.
// An entry that leaves bumps its slot's generation, so an id kept past that finds nothing,
// even once the slot holds something else.
#pragma once

#include <cstdint>
#include <limits>

namespace lagoon {

template <class Tag>
struct PhysicsId {
  static constexpr uint32_t kNoIndex = std::numeric_limits<uint32_t>::max();
  uint32_t index = kNoIndex;
  uint32_t generation = 0;

  bool IsNone() const { return index == kNoIndex; }  // never handed out
  friend bool operator==(PhysicsId, PhysicsId) = default;
};

// Distinct types, so a body's id cannot be handed where a collider's is wanted.
struct ColliderIdTag;
struct BodyIdTag;
using ColliderId = PhysicsId<ColliderIdTag>;
using BodyId = PhysicsId<BodyIdTag>;

}  // namespace lagoon
