// Levels of detail: building a mesh's coarser versions and picking one by on-screen size.
#include "engine/render/level_of_detail.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/render/mesh_simplify.h"

namespace lagoon {

// Builds up to two coarser copies of a mesh and picks among such levels by a length in pixels, the
// unit ProjectedPixels returns.
std::vector<DetailLevel> BuildDetailLevels(const MeshData& full) {
  std::vector<DetailLevel> levels;
  const size_t triangles = full.indices.size() / 3;
  if (triangles < kMinTrianglesForLevels) return levels;
  size_t previous = triangles;
  for (const size_t divisor : std::array<size_t, 2>{4, 12}) {
    DetailLevel level;
    level.mesh = SimplifyMesh(full, triangles / divisor, level.cells);
    const size_t kept = level.mesh.indices.size() / 3;
    // Each level must at least halve the last one kept: after 300 triangles, 150 at most.
    if (level.cells == 0 || kept == 0 || kept * 2 > previous) continue;
    previous = kept;
    levels.push_back(std::move(level));
  }
  return levels;
}

float ProjectedPixels(float length, float depth, float fov_degrees, float screen_height) {
  const float half_tan = std::tan(fov_degrees * 0.5f * 3.14159265358979f / 180.0f);
  // Infinity fails every cell test in PickDetailLevel, which then gives the full mesh.
  if (!(depth > 0.0f) || !(half_tan > 0.0f)) return std::numeric_limits<float>::infinity();
  // At depth 5 and 90 degrees, a length of 1 is a tenth of the view: 108 of 1080 pixels.
  return length / (2.0f * depth * half_tan) * screen_height;
}

size_t PickDetailLevel(std::span<const int> coarser_cells, float longest_pixels) {
  if (!(longest_pixels >= 0.0f)) return 0;  // NaN: the full mesh is never wrong
  // Goes from the last entry down; the result is one past the index, as 0 means the full mesh.
  for (size_t i = coarser_cells.size(); i > 0; --i) {
    const int cells = coarser_cells[i - 1];
    if (cells > 0 && longest_pixels / static_cast<float>(cells) <= kMaxCellPixels) return i;
  }
  return 0;
}

}  // namespace lagoon
