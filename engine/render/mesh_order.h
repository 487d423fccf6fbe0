// The order a mesh's triangles and vertices are stored in for drawing: the same surface, laid
// out so a GPU shades each vertex about once and reads the vertex buffer front to back.
#pragma once

#include "engine/render/meshes.h"

namespace lagoon {

// Reorders the triangles for the vertex cache, then the vertices by first use (dropping those
// no triangle uses). Triangles with a corner out of range are dropped; the surface, each
// triangle's winding and the bounds stay as they were.
void OptimizeDrawOrder(MeshData& mesh);

}  // namespace lagoon
