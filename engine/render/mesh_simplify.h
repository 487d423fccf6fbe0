// Mesh simplification by vertex clustering: any mesh, whatever made it, gets cheaper
// versions of itself for drawing far away. A grid is laid over the mesh's bounds; the
// vertices in one cell become one, and triangles that lose a corner that way go.
#pragma once

#include <cstddef>

#include "engine/render/meshes.h"

namespace lagoon {

// The mesh with its vertices clustered on a grid of `cells` cubes along its longest side
// (at least 1). A cell's vertices become one at the point nearest the planes of their
// triangles (their mean, or the vertex nearest it, where the planes fix no point), so the
// surface and its edges keep their place; within a cell, vertices facing different ways (by the dominant axis of their
// normal) keep their own normal and colour, so the two sides of a thin fin stay lit apart.
// Triangles with two corners in one cell, and repeats, are dropped. Bounds are the input's.
MeshData ClusterVertices(const MeshData& mesh, int cells);

// The finest clustering of `mesh` with at most `max_triangles` triangles, and the grid it
// used (`out_cells`); the mesh unchanged (and `out_cells` 0) when it already has no more.
// When even one cell keeps too many, the coarsest clustering tried is returned.
MeshData SimplifyMesh(const MeshData& mesh, size_t max_triangles, int& out_cells);

}  // namespace lagoon
