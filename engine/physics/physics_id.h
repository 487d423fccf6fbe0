// Ids the physics world hands out for what joins it: a slot index and that slot's generation.
// An entry that leaves bumps its slot's generation, so an id kept past that finds nothing,
// even once the slot holds something else.
#pragma once

#include "engine/base/id.h"

namespace lagoon {

// Distinct types, so a body's id cannot be handed where a collider's is wanted.
struct ColliderTag;
struct BodyTag;
using ColliderId = Id<ColliderTag>;
using BodyId = Id<BodyTag>;

}  // namespace lagoon
