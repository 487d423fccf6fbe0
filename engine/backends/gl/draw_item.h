// DrawItem: one mesh renderer found in the scene this frame, as the mesh passes draw it.
#pragma once

#include <cstdint>

#include "engine/base/vec.h"

namespace lagoon {

class MeshRenderer;

struct DrawItem {
  const MeshRenderer* renderer = nullptr;
  int mesh = -1;       // in the renderer's GlMeshStore
  uint32_t level = 0;  // of detail, 0 full
  Mat4 model{1.0f};
};

}  // namespace lagoon
