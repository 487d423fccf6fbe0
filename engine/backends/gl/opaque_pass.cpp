// OpaquePass: sorting the opaque items into runs, their instance attributes, and the draws.
#include "engine/backends/gl/opaque_pass.h"

#include <algorithm>

#include "engine/backends/gl/shader_sources.h"
#include "engine/render/mesh_renderer.h"

namespace lagoon {

Status OpaquePass::Init() {
  const char* header = ShaderHeader();
  using namespace gl_shaders;
  instances_.reserve(64);
  return program_.Build("lit", {header, kFrameBlock, kMeshVertex}, {header, kFrameBlock, kLitFragment});
}

void OpaquePass::Draw(std::vector<DrawItem>& items, GlMeshStore& meshes, const Mat4& view_proj, SkyPass& sky,
                      int& draw_calls, int64_t& triangles) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(program_.Id());
  // NaN and zero opacity draw nothing; the rest sort into whole, then fading.
  std::erase_if(items, [](const DrawItem& item) { return !(item.renderer->alpha > 0.0f); });
  const auto faded =
      std::stable_partition(items.begin(), items.end(), [](const DrawItem& item) { return item.renderer->alpha >= 1.0f; });
  const size_t whole = static_cast<size_t>(faded - items.begin());
  auto by_mesh = [](const DrawItem& a, const DrawItem& b) {
    return a.mesh != b.mesh ? a.mesh < b.mesh : a.level < b.level;
  };
  std::stable_sort(items.begin(), faded, by_mesh);
  std::stable_sort(faded, items.end(), by_mesh);
  instances_.clear();
  for (const DrawItem& item : items) {
    const MeshRenderer& r = *item.renderer;
    const MeshDeform& d = r.deform;
    MeshInstance& instance = instances_.emplace_back();
    instance.model = item.model;
    instance.deform_wave = Vec4(d.wave_amplitude, r.wave_phase, glm::radians(d.roll), glm::radians(d.pitch));
    instance.deform_bend = Vec4(glm::radians(d.bend), d.hinge_open, d.bob, 0.0f);
    instance.deform_span = Vec4(meshes.ZBack(item.mesh), meshes.ZFront(item.mesh),
                                r.Material() == MeshMaterial::Unlit ? 1.0f : 0.0f, 0.0f);
    instance.tint = Vec4(r.color, std::min(r.alpha, 1.0f));
  }
  meshes.UploadInstances(instances_);
  // Which way an object's outside winds on the screen: as GL takes front faces when the
  // camera and its transform together do not mirror it (a right-handed projection's 3x3
  // part has a negative determinant), the other way when they do.
  auto winding = [&view_proj](const DrawItem& item) {
    const float turn = glm::determinant(glm::mat3(view_proj) * glm::mat3(item.model));
    return turn < 0.0f ? Sides::Outside : (turn > 0.0f ? Sides::OutsideMirrored : Sides::Both);
  };
  auto draw_runs = [&](size_t begin, size_t end_of_all, bool whole_objects) {
    for (size_t first = begin; first < end_of_all;) {
      size_t end = first + 1;
      while (end < end_of_all && items[end].mesh == items[first].mesh && items[end].level == items[first].level) {
        ++end;
      }
      // Whole objects hide their own far side; those fading out show it through the front.
      Sides sides = whole_objects ? winding(items[first]) : Sides::Both;
      for (size_t i = first + 1; i < end && sides != Sides::Both; ++i) {
        if (winding(items[i]) != sides) sides = Sides::Both;
      }
      triangles += meshes.DrawInstances(items[first].mesh, items[first].level, first, end - first, sides);
      ++draw_calls;
      first = end;
    }
  };
  draw_runs(0, whole, true);
  sky.Draw(draw_calls);
  if (whole < items.size()) {
    glUseProgram(program_.Id());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    draw_runs(whole, items.size(), false);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
}

}  // namespace lagoon
