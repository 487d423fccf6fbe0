// OpaquePass: the lit meshes, one instanced call per mesh and level of detail. Whole meshes
// first, then the sky behind them; then those fading out, blended over both and hiding
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/result.h"
#include "engine/backends/gl/draw_item.h"
#include "engine/backends/gl/gl_program.h"
#include "engine/backends/gl/mesh_store.h"
#include "engine/backends/gl/sky_pass.h"

namespace lagoon {

class OpaquePass {
 public:
  Status Init();
  // Into the current framebuffer, whose depth it clears: every pixel gets a mesh or the sky.
  // Drops the items that show nothing and reorders the rest (sorted so that each run shares
  // mesh and level, in scene order within a run).
  void Draw(std::vector<DrawItem>& items, GlMeshStore& meshes, const Mat4& view_proj, SkyPass& sky, int& draw_calls,
            int64_t& triangles);

 private:
  GlProgram program_;
  std::vector<MeshInstance> instances_;  // the items' attributes, in draw order
};

}  // namespace lagoon
