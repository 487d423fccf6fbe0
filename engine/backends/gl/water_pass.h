// WaterPass: the water meshes, blended over the opaque picture and shaded by how much scene
// lies behind them, which they read from the scene's depth texture.
#pragma once

#include <cstdint>
#include <span>

#include <epoxy/gl.h>

#include "engine/base/result.h"
#include "engine/backends/gl/draw_item.h"
#include "engine/backends/gl/gl_program.h"
#include "engine/backends/gl/mesh_store.h"

namespace lagoon {

class WaterPass {
 public:
  Status Init();
  // Into the current framebuffer, with blending set and the scene's depth bound to unit 0;
  // `view_proj` picks which chunks of a large surface are in sight.
  void Draw(std::span<const DrawItem> items, GlMeshStore& meshes, const Mat4& view_proj, int& draw_calls,
            int64_t& triangles);

 private:
  GlProgram program_;
  GLint model_ = -1, color_ = -1;
};

}  // namespace lagoon
