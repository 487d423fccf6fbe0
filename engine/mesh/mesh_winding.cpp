// One-sided winding: corners welded by position, the parts the edges join, each part closed
// when every directed edge meets its reverse once, and the sign of each closed part's volume.
#include "engine/mesh/mesh_winding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_map>

namespace lagoon {

namespace {

// The parts a set of points falls into as edges join them.
class Parts {
 public:
  explicit Parts(size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0u); }
  uint32_t Find(uint32_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(uint32_t a, uint32_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<uint32_t> parent_;
};

uint64_t Edge(uint32_t from, uint32_t to) { return (static_cast<uint64_t>(from) << 32) | to; }

enum class Way { Keep, Flip, Both };

}  // namespace

std::vector<uint32_t> OneSidedTriangles(const MeshData& mesh) {
  const size_t count = mesh.vertices.size();
  std::vector<std::array<uint32_t, 3>> triangles;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a < count && b < count && c < count) triangles.push_back({a, b, c});
  }

  // Each vertex's welded point: positions rounded to a grid a millionth of the mesh's size.
  // A point that is not finite stays a point of its own, and its part open.
  Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const MeshVertex& v : mesh.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  const Vec3 extent = high - low;
  const float step = std::max({extent.x, extent.y, extent.z, 1e-30f}) * 1e-6f;
  std::map<std::array<int64_t, 3>, uint32_t> point_of_cell;
  std::vector<uint32_t> point(count);
  std::vector<Vec3> where;
  std::vector<bool> finite;
  for (size_t i = 0; i < count; ++i) {
    const Vec3 p = mesh.vertices[i].position;
    const Vec3 cell = glm::round((p - low) / step);
    const bool ok = std::isfinite(cell.x) && std::isfinite(cell.y) && std::isfinite(cell.z) &&
                    glm::all(glm::lessThan(glm::abs(cell), Vec3(1e15f)));
    if (!ok) {
      point[i] = static_cast<uint32_t>(where.size());
      where.push_back(Vec3(0.0f));
      finite.push_back(false);
      continue;
    }
    const std::array<int64_t, 3> key = {static_cast<int64_t>(cell.x), static_cast<int64_t>(cell.y),
                                        static_cast<int64_t>(cell.z)};
    const auto [found, added] = point_of_cell.try_emplace(key, static_cast<uint32_t>(where.size()));
    if (added) {
      where.push_back(p);
      finite.push_back(true);
    }
    point[i] = found->second;
  }

  // The parts, and how often each directed edge occurs.
  Parts parts(where.size());
  std::unordered_map<uint64_t, int> directed;
  auto corners_of = [&](const std::array<uint32_t, 3>& t) {
    return std::array<uint32_t, 3>{point[t[0]], point[t[1]], point[t[2]]};
  };
  // Triangles that collapse to a line or a point (at a pole, say) join no faces and show
  // nothing, so their edges do not count.
  auto collapsed = [](const std::array<uint32_t, 3>& p) { return p[0] == p[1] || p[1] == p[2] || p[0] == p[2]; };
  for (const auto& t : triangles) {
    const auto p = corners_of(t);
    for (size_t k = 0; k < 3; ++k) {
      parts.Join(p[k], p[(k + 1) % 3]);
      if (!collapsed(p)) ++directed[Edge(p[k], p[(k + 1) % 3])];
    }
  }
  // A part is open when an edge of it is used twice the same way or never the other way, or
  // when a point of it is not finite.
  std::vector<bool> open(where.size(), false);
  for (size_t i = 0; i < where.size(); ++i) {
    if (!finite[i]) open[parts.Find(static_cast<uint32_t>(i))] = true;
  }
  for (const auto& t : triangles) {
    const auto p = corners_of(t);
    if (collapsed(p)) continue;
    bool closed_here = true;
    for (size_t k = 0; k < 3 && closed_here; ++k) {
      const auto reverse = directed.find(Edge(p[(k + 1) % 3], p[k]));
      closed_here = directed[Edge(p[k], p[(k + 1) % 3])] == 1 && reverse != directed.end() && reverse->second == 1;
    }
    if (!closed_here) open[parts.Find(p[0])] = true;
  }

  // Six times each closed part's signed volume, about its own first point so far-off parts
  // lose no precision: positive when its triangles wind counter-clockwise seen from outside.
  std::unordered_map<uint32_t, double> volume;
  std::unordered_map<uint32_t, Vec3> origin;
  for (const auto& t : triangles) {
    const auto p = corners_of(t);
    const uint32_t part = parts.Find(p[0]);
    if (open[part] || collapsed(p)) continue;
    const Vec3 o = origin.try_emplace(part, where[p[0]]).first->second;
    volume[part] += static_cast<double>(glm::dot(where[p[0]] - o, glm::cross(where[p[1]] - o, where[p[2]] - o)));
  }

  std::vector<uint32_t> out;
  out.reserve(triangles.size() * 3);
  for (const auto& t : triangles) {
    const uint32_t part = parts.Find(point[t[0]]);
    const double six_volume = open[part] ? 0.0 : volume[part];
    Way way = six_volume > 0.0 ? Way::Keep : (six_volume < 0.0 ? Way::Flip : Way::Both);
    if (collapsed(corners_of(t)) && !open[part]) way = Way::Keep;
    if (way != Way::Flip) out.insert(out.end(), {t[0], t[1], t[2]});
    if (way != Way::Keep) out.insert(out.end(), {t[0], t[2], t[1]});
  }
  return out;
}

}  // namespace lagoon
