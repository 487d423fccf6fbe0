// WaterPass: the water program and one draw per water mesh.
#include "engine/backends/gl/water_pass.h"

#include <algorithm>

#include "engine/backends/gl/shader_sources.h"
#include "engine/render/mesh_renderer.h"

namespace lagoon {

// Builds the water program once and keeps its two uniform locations, which Draw sets for one item
// after another before handing the mesh to the store; Init has to succeed before Draw is called.
Status WaterPass::Init() {
  const char* header = ShaderHeader();
  using namespace gl_shaders;
  if (Status built = program_.Build("water", {header, kFrameBlock, kWaterVertex},
                                    {header, kFrameBlock, kSceneDepth, kWaterFragment});
      !built) {
    return built;
  }
  model_ = program_.Uniform("u_model");
  color_ = program_.Uniform("u_color");
  return {};
}

void WaterPass::Draw(std::span<const DrawItem> items, GlMeshStore& meshes, const Mat4& view_proj, int& draw_calls,
                     int64_t& triangles) {
  if (items.empty()) return;
  glUseProgram(program_.Id());
  for (const DrawItem& item : items) {
    // Alpha is held to 0..1, so 1.5 reaches the shader as 1; the colour passes through as given.
    const Vec4 color(item.renderer->color, std::clamp(item.renderer->alpha, 0.0f, 1.0f));
    glUniform4fv(color_, 1, &color[0]);
    glUniformMatrix4fv(model_, 1, GL_FALSE, &item.model[0][0]);
    triangles += meshes.DrawOnce(item.mesh, item.model, view_proj, gl_shaders::kWaterWaveReach);
    // One call is counted per item, whatever number of triangles DrawOnce returns.
    ++draw_calls;
  }
}

}  // namespace lagoon
