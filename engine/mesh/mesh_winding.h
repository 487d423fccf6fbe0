// Winding a mesh for back-face culling: a closed part hides its own inside from any eye
// outside it, so only its outside faces need drawing; an open part (a sheet, a fin with a
// gap) shows both sides, so it is drawn both ways round.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh/meshes.h"

namespace lagoon {

// The triangles of `mesh` (as indices into its vertices) wound so that drawing only those
// that face the eye counter-clockwise shows what drawing all of them does: each closed part
// wound counter-clockwise seen from outside, each triangle of an open part twice, once each
// way round, right after each other. Corners closer than a millionth of the mesh's size
// count as one (a seam's two copies of a vertex) when finding the parts; a triangle with a
// corner out of range is dropped.
std::vector<uint32_t> OneSidedTriangles(const MeshData& mesh);

}  // namespace lagoon
