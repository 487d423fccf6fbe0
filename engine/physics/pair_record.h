// PairRecord: two colliders found touching, as a trigger entry reports them.
#pragma once

#include <cstdint>

#include "engine/physics/physics_id.h"

namespace lagoon::physics_detail {

// The one that joined first is `first`, which is the order their entries are reported in. By
// id, so a pair outlives either collider: it just stops resolving.
struct PairRecord {
  uint64_t first_serial = 0;
  uint64_t second_serial = 0;
  ColliderId first;
  ColliderId second;
};

}  // namespace lagoon::physics_detail
