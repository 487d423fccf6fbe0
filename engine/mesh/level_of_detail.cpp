// Levels of detail: building a mesh's simplified versions and picking one by on-screen size.
#include "engine/mesh/level_of_detail.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/mesh/mesh_simplify.h"

namespace lagoon {

namespace {

constexpr float kFinestError = 1.0f / 1000.0f;  // of the longest side: finer saves next to nothing
constexpr int kLevelsTried = 6;                 // up to 32 times that, a 31st of the side

}  // namespace

std::vector<DetailLevel> BuildDetailLevels(const MeshData& full) {
  std::vector<DetailLevel> levels;
  const size_t triangles = full.indices.size() / 3;
  if (triangles < kMinTrianglesForLevels) return levels;
  const Vec3 extent = full.bounds_max - full.bounds_min;
  const float longest = std::max({extent.x, extent.y, extent.z});
  if (!(longest > 0.0f) || !std::isfinite(longest)) return levels;
  size_t previous = triangles;
  float allowed = kFinestError * longest;
  for (int i = 0; i < kLevelsTried; ++i, allowed *= 2.0f) {
    SimplifiedMesh simple = SimplifyMesh(full, allowed);
    const size_t kept = simple.mesh.indices.size() / 3;
    if (kept == 0 || kept * 4 > previous * 3) continue;
    previous = kept;
    levels.push_back({std::move(simple.mesh), simple.error});
  }
  return levels;
}

float ProjectedPixels(float length, float depth, float fov_degrees, float screen_height) {
  const float half_tan = std::tan(fov_degrees * 0.5f * 3.14159265358979f / 180.0f);
  if (!(depth > 0.0f) || !(half_tan > 0.0f)) return std::numeric_limits<float>::infinity();
  return length / (2.0f * depth * half_tan) * screen_height;
}

size_t PickDetailLevel(std::span<const float> coarser_errors, float pixels_per_unit) {
  if (!(pixels_per_unit >= 0.0f)) return 0;  // NaN: the full mesh is never wrong
  for (size_t i = coarser_errors.size(); i > 0; --i) {
    if (coarser_errors[i - 1] * pixels_per_unit <= kMaxErrorPixels) return i;
  }
  return 0;
}

}  // namespace lagoon
