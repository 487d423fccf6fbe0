// Vertex clustering: one vertex a grid cell (and facing), and the search for the finest grid
// that meets a triangle budget.
#include "engine/render/mesh_simplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lagoon {

namespace {

using Mat3 = glm::mat3;

constexpr int kFinestCells = 1024;  // beyond this a grid merges next to nothing

// Which of the six axis directions a normal is closest to.
uint32_t Facing(Vec3 normal) {
  const Vec3 size = glm::abs(normal);
  const uint32_t axis = size.x >= size.y && size.x >= size.z ? 0u : (size.y >= size.z ? 1u : 2u);
  return axis * 2u + (normal[static_cast<int>(axis)] < 0.0f ? 1u : 0u);
}

struct Grid {
  Vec3 origin{0.0f};  // the low corner of the vertices' box
  Vec3 high{0.0f};    // and its high one
  float cell_size = 1.0f;
  std::array<uint64_t, 3> dims{1, 1, 1};

  uint64_t CellOf(Vec3 p) const {
    std::array<uint64_t, 3> at{};
    for (int axis = 0; axis < 3; ++axis) {
      const float offset = (p[axis] - origin[axis]) / cell_size;
      // NaN and far-out points land in the nearest edge cell instead of overflowing.
      const float clamped = std::clamp(std::isnan(offset) ? 0.0f : offset, 0.0f, static_cast<float>(dims[static_cast<size_t>(axis)] - 1));
      at[static_cast<size_t>(axis)] = static_cast<uint64_t>(clamped);
    }
    return at[0] + dims[0] * (at[1] + dims[1] * at[2]);
  }
};

Grid MakeGrid(const MeshData& mesh, int cells) {
  Vec3 low(0.0f), high(0.0f);
  if (!mesh.vertices.empty()) {
    low = high = mesh.vertices.front().position;
    for (const MeshVertex& v : mesh.vertices) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
  }
  const Vec3 extent = high - low;
  const float longest = std::max({extent.x, extent.y, extent.z});
  Grid grid;
  grid.origin = low;
  grid.high = high;
  grid.cell_size = longest > 0.0f && std::isfinite(longest) ? longest / static_cast<float>(std::max(cells, 1)) : 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float count = std::ceil(extent[axis] / grid.cell_size);
    grid.dims[static_cast<size_t>(axis)] =
        std::isfinite(count) ? static_cast<uint64_t>(std::clamp(count, 1.0f, static_cast<float>(kFinestCells))) : 1u;
  }
  return grid;
}

// The sum of squared distances to a set of planes, as x'Ax + 2b'x + c.
struct Quadric {
  Mat3 a{0.0f};
  Vec3 b{0.0f};
};

// Moves each cell's vertex to the point nearest the planes of the triangles around it, which
// keeps corners and edges where they were better than any one vertex does. A cell whose
// planes do not pin a point (a flat patch, a crease) leans on its mean; a point that would
// leave its cell's neighbourhood keeps the vertex it had, and none leaves the mesh's box.
void PlaceOnPlanes(const MeshData& mesh, const Grid& grid, const std::vector<uint32_t>& slot_of,
                   const std::vector<Vec3>& mean, std::vector<Vec3>& standing) {
  const float cell_size = grid.cell_size;
  std::vector<Quadric> quadrics(mean.size());
  const size_t count = mesh.vertices.size();
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count) continue;
    const Vec3 p = mesh.vertices[corners[0]].position;
    const Vec3 cross = glm::cross(mesh.vertices[corners[1]].position - p, mesh.vertices[corners[2]].position - p);
    const float area2 = glm::length(cross);
    if (!(area2 > 1e-12f)) continue;
    const Vec3 n = cross / area2;
    const float d = -glm::dot(n, p);
    // Weighted by area, so slivers do not pull as hard as the faces that show.
    const Mat3 a = glm::outerProduct(n, n) * area2;
    for (const uint32_t corner : corners) {
      Quadric& q = quadrics[slot_of[corner]];
      q.a += a;
      q.b += n * (d * area2);
    }
  }
  for (size_t slot = 0; slot < mean.size(); ++slot) {
    const Quadric& q = quadrics[slot];
    const float scale = q.a[0][0] + q.a[1][1] + q.a[2][2];
    if (!(scale > 0.0f)) continue;
    const float lean = 1e-3f * scale;  // towards the mean, so the system is always solvable
    const Mat3 a = q.a + Mat3(lean);
    if (!(std::abs(glm::determinant(a)) > 1e-12f * scale * scale * scale)) continue;
    const Vec3 at = glm::inverse(a) * (lean * mean[slot] - q.b);
    const Vec3 offset = at - mean[slot];
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) &&
        glm::dot(offset, offset) <= cell_size * cell_size) {
      standing[slot] = glm::clamp(at, grid.origin, grid.high);
    }
  }
}

// Calls `keep(a, b, c)` for each triangle of `mesh` whose corners are vertices and fall in
// three different cells; the others vanish when their cells merge.
template <typename Keep>
void ForEachSpanningTriangle(const MeshData& mesh, const std::vector<uint64_t>& cell, Keep keep) {
  const size_t count = mesh.vertices.size();
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    if (cell[a] == cell[b] || cell[b] == cell[c] || cell[a] == cell[c]) continue;
    keep(a, b, c);
  }
}

// The triangles ClusterVertices would keep, counted without building anything: those whose
// corners fall in three cells, once per set of (cell, facing) corners.
size_t CountClusteredTriangles(const MeshData& mesh, int cells) {
  const Grid grid = MakeGrid(mesh, cells);
  const size_t count = mesh.vertices.size();
  std::vector<uint64_t> cell(count), key(count);
  for (size_t i = 0; i < count; ++i) {
    cell[i] = grid.CellOf(mesh.vertices[i].position);
    key[i] = cell[i] * 6u + Facing(mesh.vertices[i].normal);
  }
  std::vector<std::array<uint64_t, 3>> kept;
  kept.reserve(mesh.indices.size() / 3);
  ForEachSpanningTriangle(mesh, cell, [&](uint32_t a, uint32_t b, uint32_t c) {
    std::array<uint64_t, 3> corners = {key[a], key[b], key[c]};
    std::sort(corners.begin(), corners.end());
    kept.push_back(corners);
  });
  std::sort(kept.begin(), kept.end());
  return static_cast<size_t>(std::unique(kept.begin(), kept.end()) - kept.begin());
}

}  // namespace

MeshData ClusterVertices(const MeshData& mesh, int cells) {
  MeshData out;
  out.bounds_min = mesh.bounds_min;
  out.bounds_max = mesh.bounds_max;
  const Grid grid = MakeGrid(mesh, cells);
  const size_t count = mesh.vertices.size();

  // Each cell's mean position, then the vertex nearest it, which stands for the cell.
  std::vector<uint64_t> cell(count);
  std::unordered_map<uint64_t, uint32_t> cell_slot;
  std::vector<Vec3> mean;
  std::vector<uint32_t> members;
  std::vector<uint32_t> slot_of(count);
  for (size_t i = 0; i < count; ++i) {
    cell[i] = grid.CellOf(mesh.vertices[i].position);
    const auto [found, added] = cell_slot.try_emplace(cell[i], static_cast<uint32_t>(mean.size()));
    if (added) {
      mean.emplace_back(0.0f);
      members.push_back(0);
    }
    slot_of[i] = found->second;
    mean[found->second] += mesh.vertices[i].position;
    ++members[found->second];
  }
  for (size_t slot = 0; slot < mean.size(); ++slot) mean[slot] /= static_cast<float>(members[slot]);
  std::vector<Vec3> standing(mean.size());
  std::vector<float> nearest(mean.size(), INFINITY);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t slot = slot_of[i];
    const Vec3 offset = mesh.vertices[i].position - mean[slot];
    const float distance = glm::dot(offset, offset);
    if (distance < nearest[slot]) {
      nearest[slot] = distance;
      standing[slot] = mesh.vertices[i].position;
    }
  }
  PlaceOnPlanes(mesh, grid, slot_of, mean, standing);

  // One output vertex per cell and facing: summed normals, mean colour.
  std::unordered_map<uint64_t, uint32_t> vertex_of_key;
  std::vector<uint32_t> remap(count);
  std::vector<uint32_t> merged;
  for (size_t i = 0; i < count; ++i) {
    const MeshVertex& v = mesh.vertices[i];
    const uint64_t key = static_cast<uint64_t>(slot_of[i]) * 6u + Facing(v.normal);
    const auto [found, added] = vertex_of_key.try_emplace(key, static_cast<uint32_t>(out.vertices.size()));
    if (added) {
      out.vertices.push_back({standing[slot_of[i]], Vec3(0.0f), Vec3(0.0f)});
      merged.push_back(0);
    }
    MeshVertex& into = out.vertices[found->second];
    into.normal += v.normal;
    into.color += v.color;
    ++merged[found->second];
    remap[i] = found->second;
  }
  for (size_t i = 0; i < out.vertices.size(); ++i) {
    MeshVertex& v = out.vertices[i];
    const float length = glm::length(v.normal);
    v.normal = length > 1e-12f ? v.normal / length : Vec3(0.0f, 1.0f, 0.0f);
    v.color /= static_cast<float>(merged[i]);
  }

  // Triangles that still span three cells, each once whichever way round it winds.
  struct TripleHash {
    size_t operator()(const std::array<uint32_t, 3>& t) const {
      return std::hash<uint64_t>()((static_cast<uint64_t>(t[0]) << 42) ^ (static_cast<uint64_t>(t[1]) << 21) ^ t[2]);
    }
  };
  std::unordered_set<std::array<uint32_t, 3>, TripleHash> seen;
  ForEachSpanningTriangle(mesh, cell, [&](uint32_t a, uint32_t b, uint32_t c) {
    std::array<uint32_t, 3> sorted = {remap[a], remap[b], remap[c]};
    std::sort(sorted.begin(), sorted.end());
    if (seen.insert(sorted).second) AddTriangle(out, remap[a], remap[b], remap[c]);
  });
  return out;
}

MeshData SimplifyMesh(const MeshData& mesh, size_t max_triangles, int& out_cells) {
  out_cells = 0;
  if (mesh.indices.size() / 3 <= max_triangles) return mesh;
  auto fits = [&](int cells) { return CountClusteredTriangles(mesh, cells) <= max_triangles; };
  // The triangle count grows with the grid, near enough monotonically for a bisection.
  int coarse = 2, fine = kFinestCells;
  if (fits(fine)) {
    coarse = fine;
  } else {
    while (coarse < fine) {
      const int middle = coarse + (fine - coarse + 1) / 2;
      if (fits(middle)) {
        coarse = middle;
      } else {
        fine = middle - 1;
      }
    }
  }
  out_cells = coarse;
  return ClusterVertices(mesh, coarse);
}

}  // namespace lagoon
