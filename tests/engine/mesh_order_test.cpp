// Draw order: the reordered mesh is the same surface, wound the same way, with every vertex
// used, and a vertex cache misses less often on it; renumbering the vertices keeps the
// triangles' order and their corners, in every list of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <vector>

#include "engine/base/random.h"
#include "engine/mesh/mesh_order.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

// Each triangle as its corners' positions, starting from the smallest so that a rotation of
// the same winding compares equal and a flipped one does not.
std::multiset<std::array<float, 9>> Surface(const MeshData& mesh) {
  std::multiset<std::array<float, 9>> triangles;
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::array<Vec3, 3> corners = {mesh.vertices[mesh.indices[t]].position, mesh.vertices[mesh.indices[t + 1]].position,
                                   mesh.vertices[mesh.indices[t + 2]].position};
    auto less = [](Vec3 a, Vec3 b) { return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z); };
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end(), less), corners.end());
    triangles.insert({corners[0].x, corners[0].y, corners[0].z, corners[1].x, corners[1].y, corners[1].z, corners[2].x,
                      corners[2].y, corners[2].z});
  }
  return triangles;
}

// Vertices shaded per triangle through a first-in first-out cache of 16.
double MissesPerTriangle(const MeshData& mesh) {
  std::deque<uint32_t> cache;
  size_t misses = 0;
  for (const uint32_t index : mesh.indices) {
    if (std::find(cache.begin(), cache.end(), index) != cache.end()) continue;
    ++misses;
    cache.push_back(index);
    if (cache.size() > 16) cache.pop_front();
  }
  return static_cast<double>(misses) / static_cast<double>(mesh.indices.size() / 3);
}

TEST(MeshOrderTest, TheSameSurfaceCheaperToShade) {
  MeshData mesh;
  AddSphere(mesh, 1.0f, [](Vec3 p, Vec3, float, float) { return glm::abs(p); });
  ComputeBounds(mesh);
  // Triangles in a random order, as a careless builder might leave them.
  Random random(7);
  std::vector<std::array<uint32_t, 3>> triangles;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    triangles.push_back({mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
  }
  for (size_t i = triangles.size(); i > 1; --i) {
    std::swap(triangles[i - 1], triangles[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
  }
  mesh.indices.clear();
  for (const auto& t : triangles) mesh.indices.insert(mesh.indices.end(), t.begin(), t.end());
  mesh.vertices.push_back({Vec3(9.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f)});  // used by no triangle

  MeshData ordered = mesh;
  OptimizeTriangleOrder(ordered.indices, ordered.vertices.size());
  std::vector<uint32_t> none;
  OptimizeVertexOrder(ordered, none);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(ordered));
  EXPECT_EQ(Surface(ordered), Surface(mesh));
  EXPECT_EQ(ordered.vertices.size(), mesh.vertices.size() - 1);
  EXPECT_EQ(ordered.bounds_min, mesh.bounds_min);
  EXPECT_LT(MissesPerTriangle(ordered), 0.8 * MissesPerTriangle(mesh));
  // Vertices come in the order the triangles first use them.
  uint32_t next = 0;
  for (const uint32_t index : ordered.indices) {
    ASSERT_LE(index, next);
    if (index == next) ++next;
  }
}

// Two lists of triangles over one set of vertices, as a mesh and its one-sided copy are:
// after renumbering, each list names the same corners in the same order.
TEST(MeshOrderTest, RenumberingKeepsEveryListsTrianglesInOrder) {
  MeshData mesh;
  AddSphere(mesh, 1.0f, [](Vec3 p, Vec3, float, float) { return glm::abs(p); });
  mesh.vertices.push_back({Vec3(9.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f)});  // used by no triangle
  std::vector<uint32_t> more(mesh.indices.rbegin(), mesh.indices.rbegin() + 30);
  auto corners = [](const MeshData& m, const std::vector<uint32_t>& indices) {
    std::vector<Vec3> out;
    for (const uint32_t index : indices) out.push_back(m.vertices[index].position);
    return out;
  };
  const std::vector<Vec3> before = corners(mesh, mesh.indices), more_before = corners(mesh, more);
  OptimizeVertexOrder(mesh, more);
  EXPECT_EQ(corners(mesh, mesh.indices), before);
  EXPECT_EQ(corners(mesh, more), more_before);
  for (const MeshVertex& v : mesh.vertices) EXPECT_NE(v.position, Vec3(9.0f));
}

TEST(MeshOrderTest, TrianglesOutOfRangeAreDropped) {
  MeshData mesh;
  AddCube(mesh);
  const auto surface = Surface(mesh);
  mesh.indices.insert(mesh.indices.end(), {0, 1, 999});
  OptimizeTriangleOrder(mesh.indices, mesh.vertices.size());
  EXPECT_EQ(Surface(mesh), surface);

  MeshData none;
  none.vertices.resize(3);
  none.indices = {0, 1, 5};
  std::vector<uint32_t> more = {2, 7, 1};
  OptimizeVertexOrder(none, more);
  EXPECT_TRUE(none.indices.empty());
  EXPECT_TRUE(more.empty());
  EXPECT_TRUE(none.vertices.empty());
}

}  // namespace
}  // namespace lagoon::testing
