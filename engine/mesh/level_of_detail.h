// Levels of detail for any mesh: the mesh itself and simplified versions of it with a known
// geometric error, and which of them to draw for how big the object looks on the screen.
// Nothing here knows a model.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/mesh/meshes.h"

namespace lagoon {

struct DetailLevel {
  MeshData mesh;
  float error = 0.0f;  // how far its surface strays from the full mesh's, in the mesh's units
};

// A level is drawn while its error covers at most this many pixels: an edge that moves by
// less than half a pixel changes only the odd pixel along it, and by a shade, not a shape.
inline constexpr float kMaxErrorPixels = 0.5f;
// Meshes with fewer triangles than this are cheap enough as they are.
inline constexpr size_t kMinTrianglesForLevels = 256;

// The simplified levels of `full`, finest first, each allowed twice the error of the one
// before (from a 500th of the mesh's longest side). A level is kept only when it has
// triangles and at most three quarters of those of the one before; a mesh under
// kMinTrianglesForLevels gets none.
std::vector<DetailLevel> BuildDetailLevels(const MeshData& full);

// How many pixels `length` world units cover at `depth` in front of a camera whose vertical
// field of view is `fov_degrees`, on a screen `screen_height` pixels tall; infinity at or
// behind the eye.
float ProjectedPixels(float length, float depth, float fov_degrees, float screen_height);

// Which level to draw: 0 for the mesh itself, i for the level whose error is
// `coarser_errors[i - 1]` (finest first), the coarsest whose error covers at most
// kMaxErrorPixels when one unit of the mesh covers `pixels_per_unit`.
size_t PickDetailLevel(std::span<const float> coarser_errors, float pixels_per_unit);

}  // namespace lagoon
