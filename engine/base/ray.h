// Ray: a half-line from an origin along a direction. Cameras make them for picking and the
// physics world casts them, so neither has to know about the other.
#pragma once

#include "engine/base/vec.h"

namespace lagoon {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

}  // namespace lagoon
