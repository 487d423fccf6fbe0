// Draw order for meshes: meshoptimizer's vertex cache and vertex fetch orderings.
#include "engine/render/mesh_order.h"

#include <meshoptimizer.h>

#include <vector>

namespace lagoon {

void OptimizeDrawOrder(MeshData& mesh) {
  const size_t count = mesh.vertices.size();
  // Both meshoptimizer calls below look vertices up by index, so bad triangles go first, as do one
  // or two leftover indices at the end that make no whole triangle.
  std::vector<uint32_t> valid;
  valid.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a < count && b < count && c < count) valid.insert(valid.end(), {a, b, c});
  }
  mesh.indices.assign(valid.size(), 0);
  if (valid.empty()) {
    mesh.vertices.clear();
    return;
  }
  meshopt_optimizeVertexCache(mesh.indices.data(), valid.data(), valid.size(), count);
  std::vector<MeshVertex> ordered(count);
  // Runs after the cache pass because it numbers vertices by the triangle order that pass settled.
  // It rewrites the indices in place and returns the count of vertices used.
  ordered.resize(meshopt_optimizeVertexFetch(ordered.data(), mesh.indices.data(), mesh.indices.size(),
                                             mesh.vertices.data(), count, sizeof(MeshVertex)));
  mesh.vertices = std::move(ordered);
}

}  // namespace lagoon
