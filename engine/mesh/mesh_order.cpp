// Draw order for meshes: meshoptimizer's vertex cache ordering, and vertices by first use.
#include "engine/mesh/mesh_order.h"

#include <meshoptimizer.h>

#include <limits>

namespace lagoon {

namespace {

// Rearranges a mesh's index and vertex arrays in place for drawing. Both entry points first filter
// out triangles with bad corners, because the later steps use each corner as an array index.
// Vertex numbers follow the triangle order, so OptimizeVertexOrder gains most when it runs after
// OptimizeTriangleOrder.
constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

// `indices` without the triangles that have a corner out of range.
void DropOutOfRange(std::vector<uint32_t>& indices, size_t vertex_count) {
  size_t kept = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] < vertex_count && indices[t + 1] < vertex_count && indices[t + 2] < vertex_count) {
      // kept never passes t, so only slots already read are overwritten.
      for (size_t k = 0; k < 3; ++k) indices[kept++] = indices[t + k];
    }
  }
  indices.resize(kept);
}

}  // namespace

void OptimizeTriangleOrder(std::vector<uint32_t>& indices, size_t vertex_count) {
  DropOutOfRange(indices, vertex_count);
  if (indices.empty()) return;
  const std::vector<uint32_t> built = indices;
  meshopt_optimizeVertexCache(indices.data(), built.data(), built.size(), vertex_count);
}

void OptimizeVertexOrder(MeshData& mesh, std::vector<uint32_t>& more_indices) {
  const size_t count = mesh.vertices.size();
  DropOutOfRange(mesh.indices, count);
  DropOutOfRange(more_indices, count);
  std::vector<uint32_t> remap(count, kUnused);
  std::vector<MeshVertex> ordered;
  ordered.reserve(count);
  // One remap serves both lists: 5, 2, 7 become 0, 1, 2, and then 7, 2, 9 in the second list
  // become 2, 1, 3.
  for (std::vector<uint32_t>* indices : {&mesh.indices, &more_indices}) {
    for (uint32_t& index : *indices) {
      if (remap[index] == kUnused) {
        remap[index] = static_cast<uint32_t>(ordered.size());
        ordered.push_back(mesh.vertices[index]);
      }
      index = remap[index];
    }
  }
  mesh.vertices = std::move(ordered);
}

}  // namespace lagoon
