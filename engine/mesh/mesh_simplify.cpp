// Edge-collapse simplification over the quadric simplifier of meshoptimizer: the input made
// safe for it, the pattern's edges held, the output compacted to the vertices it uses.
#include "engine/mesh/mesh_simplify.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace lagoon {

namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The largest difference of one colour channel between the corners of a triangle.
float ColorSpread(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  const Vec3 spread = glm::max(a.color, glm::max(b.color, c.color)) - glm::min(a.color, glm::min(b.color, c.color));
  return std::max({spread.x, spread.y, spread.z});
}

// Appends the triangles `indices` of `from` to `into`, with only the vertices they use, in
// the order they are first used.
void AppendCompacted(const std::vector<MeshVertex>& from, const std::vector<uint32_t>& indices, MeshData& into) {
  std::vector<uint32_t> remap(from.size(), kUnused);
  into.indices.reserve(into.indices.size() + indices.size());
  for (const uint32_t index : indices) {
    if (remap[index] == kUnused) {
      remap[index] = static_cast<uint32_t>(into.vertices.size());
      into.vertices.push_back(from[index]);
    }
    into.indices.push_back(remap[index]);
  }
}

}  // namespace

SimplifiedMesh SimplifyMesh(const MeshData& mesh, float max_error) {
  SimplifiedMesh out;
  out.mesh.bounds_min = mesh.bounds_min;
  out.mesh.bounds_max = mesh.bounds_max;

  // Only the usable triangles and the vertices they use: the simplifier trusts every index
  // and measures the mesh by all the vertices it is given, so one stray point would skew it.
  const size_t count = mesh.vertices.size();
  std::vector<uint32_t> usable;
  usable.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    if (!Finite(mesh.vertices[a].position) || !Finite(mesh.vertices[b].position) || !Finite(mesh.vertices[c].position)) {
      continue;
    }
    usable.insert(usable.end(), {a, b, c});
  }
  MeshData clean;
  AppendCompacted(mesh.vertices, usable, clean);

  // Triangles across a colour step are held; the rest is simplified with its borders locked,
  // so it still meets the held triangles (and the mesh's own open edges) exactly.
  std::vector<uint32_t> smooth, held;
  for (size_t t = 0; t < clean.indices.size(); t += 3) {
    const uint32_t* corners = &clean.indices[t];
    const float spread = ColorSpread(clean.vertices[corners[0]], clean.vertices[corners[1]], clean.vertices[corners[2]]);
    std::vector<uint32_t>& into = spread > kColorStep ? held : smooth;
    into.insert(into.end(), corners, corners + 3);
  }
  std::vector<uint32_t> kept(smooth.size());
  if (!smooth.empty()) {
    const float* positions = &clean.vertices.front().position.x;
    const float scale = meshopt_simplifyScale(positions, clean.vertices.size(), sizeof(MeshVertex));
    // The simplifier takes the error as a fraction of the mesh's size; a whole size allows anything.
    const float relative = max_error > 0.0f && scale > 0.0f ? std::min(max_error / scale, 1.0f) : 0.0f;
    float relative_error = 0.0f;
    kept.resize(meshopt_simplify(kept.data(), smooth.data(), smooth.size(), positions, clean.vertices.size(),
                                 sizeof(MeshVertex), 0, relative, meshopt_SimplifyLockBorder, &relative_error));
    out.error = relative_error * scale;
  }
  kept.insert(kept.end(), held.begin(), held.end());
  AppendCompacted(clean.vertices, kept, out.mesh);
  return out;
}

}  // namespace lagoon
