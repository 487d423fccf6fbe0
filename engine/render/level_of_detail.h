// Levels of detail for any mesh: the mesh itself and coarser clusterings of it, and which
// of them to draw for how big the object looks on the screen. Nothing here knows a model.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/meshes.h"

namespace lagoon {

struct DetailLevel {
  MeshData mesh;
  int cells = 0;  // the clustering grid along the mesh's longest side; 0 for the mesh itself
};

// A level is drawn while one of its grid cells covers at most this many pixels: the object
// is then small enough that the merged vertices, which sit on their triangles' planes, change
// a few of its pixels at most.
inline constexpr float kMaxCellPixels = 3.0f;
// Meshes with fewer triangles than this are cheap enough as they are.
inline constexpr size_t kMinTrianglesForLevels = 256;

// The coarser levels of `full`, finest first: at most a quarter, then a twelfth of its
// triangles. A level is kept only when it has triangles and at most half those of the one
// before; a mesh under kMinTrianglesForLevels gets none.
std::vector<DetailLevel> BuildDetailLevels(const MeshData& full);

// How many pixels `length` world units cover at `depth` in front of a camera whose vertical
// field of view is `fov_degrees`, on a screen `screen_height` pixels tall; infinity at or
// behind the eye.
float ProjectedPixels(float length, float depth, float fov_degrees, float screen_height);

// Which level to draw: 0 for the mesh itself, i for `coarser_cells[i - 1]` (finest first),
// the coarsest whose cells cover at most kMaxCellPixels when the mesh's longest side covers
// `longest_pixels`.
size_t PickDetailLevel(std::span<const int> coarser_cells, float longest_pixels);

}  // namespace lagoon
