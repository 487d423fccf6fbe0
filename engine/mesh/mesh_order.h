// The order a mesh's triangles and vertices are stored in for drawing: the same surface, laid
// out so a GPU shades each vertex about once and reads the vertex buffer front to back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh/meshes.h"

namespace lagoon {

// Reorders the triangles of `indices` (into `vertex_count` vertices) for the vertex cache,
// each keeping its winding; triangles with a corner out of range are dropped.
void OptimizeTriangleOrder(std::vector<uint32_t>& indices, size_t vertex_count);

// Renumbers the vertices in the order `mesh.indices`, then `more_indices` (triangles of the
// same vertices), first use them, dropping those neither uses; triangles with a corner out
// of range are dropped from both. The triangles keep their order.
void OptimizeVertexOrder(MeshData& mesh, std::vector<uint32_t>& more_indices);

}  // namespace lagoon
