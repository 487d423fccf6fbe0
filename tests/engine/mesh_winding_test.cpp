// One-sided winding: closed parts come out wound counter-clockwise seen from outside whichever
// way they were built, open parts (a hole, a flat sheet, a face twice, bad data) twice, once
// each way round; drawing only the front faces then shows what drawing everything does.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/mesh/mesh_winding.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

// Only the positions move; the indices stay as AddSphere made them, so the winding is the same
// wherever the sphere is put.
MeshData Sphere(Vec3 at) {
  MeshData mesh;
  AddSphere(mesh, 0.5f, [](Vec3, Vec3, float, float) { return Vec3(1.0f); });
  for (MeshVertex& v : mesh.vertices) v.position += at;
  return mesh;
}

// Swapping the last two corners turns (a, b, c) into (a, c, b), the same triangle wound the other
// way. The mesh is taken by value, so the caller's stays as it was.
MeshData Flipped(MeshData mesh) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  return mesh;
}

// The indices of `b` are raised by the vertex count of `a`, so the two parts share no vertex. The
// triangles of `a` come first, which EachPartOnItsOwn needs to find the sphere's part of the
// result.
MeshData Joined(const MeshData& a, const MeshData& b) {
  MeshData out = a;
  const auto offset = static_cast<uint32_t>(a.vertices.size());
  out.vertices.insert(out.vertices.end(), b.vertices.begin(), b.vertices.end());
  for (const uint32_t index : b.indices) out.indices.push_back(index + offset);
  return out;
}

size_t Triangles(const MeshData& mesh) { return mesh.indices.size() / 3; }

// Triangles of a sphere that wind clockwise seen from outside: from the centre nearest them
// (the spheres here lie far apart), the winding's normal points inwards. Triangles without
// area are left out.
size_t WoundInwards(const MeshData& mesh, const std::vector<uint32_t>& triangles, const std::vector<Vec3>& centres) {
  size_t inwards = 0;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const Vec3 a = mesh.vertices[triangles[t]].position, b = mesh.vertices[triangles[t + 1]].position;
    const Vec3 c = mesh.vertices[triangles[t + 2]].position;
    const Vec3 cross = glm::cross(b - a, c - a);
    // The cross product is twice the triangle's area long. Near zero its direction is mostly
    // rounding error, so its sign would say nothing about the winding.
    if (glm::length(cross) < 1e-6f) continue;
    const Vec3 middle = (a + b + c) / 3.0f;
    Vec3 centre = centres.front();
    for (const Vec3 candidate : centres) {
      if (glm::length(middle - candidate) < glm::length(middle - centre)) centre = candidate;
    }
    // With the centre at the origin, the corners (1,0,0), (0,1,0), (0,0,1) give the cross product
    // (1,1,1) and a positive dot product, so they wind outwards. With two corners swapped it is
    // (-1,-1,-1), and the triangle is counted.
    if (glm::dot(cross, middle - centre) < 0.0f) ++inwards;
  }
  return inwards;
}

// Each triangle of `mesh` is there twice in `triangles`, as it is and then the other way round.
void ExpectBothWays(const MeshData& mesh, const std::vector<uint32_t>& triangles) {
  // This must be fatal: the pointer below reads six indices for each triangle and would run past
  // the end of a shorter list.
  ASSERT_EQ(triangles.size(), 2 * mesh.indices.size());
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    // Each input triangle becomes six indices, so the one starting at index 3 is found at 6 to 11.
    // The reversed copy has to follow its original directly and start from the same corner.
    const uint32_t* mine = &triangles[2 * t];
    EXPECT_EQ(mine[0], mesh.indices[t]);
    EXPECT_EQ(mine[1], mesh.indices[t + 1]);
    EXPECT_EQ(mine[2], mesh.indices[t + 2]);
    EXPECT_EQ(mine[3], mesh.indices[t]);
    EXPECT_EQ(mine[4], mesh.indices[t + 2]);
    EXPECT_EQ(mine[5], mesh.indices[t + 1]);
  }
}

// The mesh is given as a function, so it is built when its test runs and not when the table is
// made. `centres` holds the middle of each closed part, for WoundInwards.
struct ClosedCase {
  const char* name;
  std::function<MeshData()> build;
  std::vector<Vec3> centres;
};

class ClosedParts : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedParts, ComeOutWoundOutwardsOnce) {
  const MeshData mesh = GetParam().build();
  const std::vector<uint32_t> triangles = OneSidedTriangles(mesh);
  // An equal count means that no triangle was doubled or lost. Without this check an empty result
  // would pass the next one, as it has no triangle wound inwards.
  EXPECT_EQ(triangles.size(), mesh.indices.size());
  EXPECT_EQ(WoundInwards(mesh, triangles, GetParam().centres), 0u);
}

// Floats just below 1000 are about 0.00006 apart, so a sphere moved here also has coarser
// positions than one at the origin.
const Vec3 kFar(1000.0f, 0.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Table, ClosedParts,
    ::testing::Values(ClosedCase{"Sphere", [] { return Sphere(Vec3(0.0f)); }, {Vec3(0.0f)}},
                      ClosedCase{"SphereTurnedInsideOut", [] { return Flipped(Sphere(Vec3(0.0f))); }, {Vec3(0.0f)}},
                      ClosedCase{"TwoSpheresThatDisagreeFarApart",
                                 [] { return Joined(Sphere(Vec3(0.0f)), Flipped(Sphere(kFar))); },
                                 {Vec3(0.0f), kFar}},
                      ClosedCase{"Cube",
                                 [] {
                                   MeshData mesh;
                                   AddCube(mesh);
                                   return mesh;
                                 },
                                 {Vec3(0.0f)}}),
    [](const ::testing::TestParamInfo<ClosedCase>& row) { return std::string(row.param.name); });

struct OpenCase {
  const char* name;
  std::function<MeshData()> build;
};

class OpenParts : public ::testing::TestWithParam<OpenCase> {};

// An open part has no outside to wind towards, so both windings are expected, in the order of the
// input triangles.
TEST_P(OpenParts, ComeOutBothWaysRound) {
  const MeshData mesh = GetParam().build();
  ExpectBothWays(mesh, OneSidedTriangles(mesh));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenParts,
    ::testing::Values(OpenCase{"SphereWithAHole",
                               [] {
                                 MeshData mesh = Sphere(Vec3(0.0f));
                                 // Removes indices 300 to 302, exactly one triangle. The range has
                                 // to start and end on a multiple of three, or the corners after
                                 // it would regroup into other triangles. One hole is enough for
                                 // the whole sphere to be expected twice.
                                 mesh.indices.erase(mesh.indices.begin() + 3 * 100, mesh.indices.begin() + 3 * 101);
                                 return mesh;
                               }},
                      OpenCase{"SphereWithAFaceTwice",
                               [] {
                                 MeshData mesh = Sphere(Vec3(0.0f));
                                 mesh.indices.insert(mesh.indices.end(), mesh.indices.begin() + 3 * 100,
                                                     mesh.indices.begin() + 3 * 101);
                                 return mesh;
                               }},
                      OpenCase{"FlatGrid",
                               [] {
                                 MeshData mesh;
                                 AddGrid(mesh, 10.0f, 8, Vec3(1.0f));
                                 return mesh;
                               }},
                      OpenCase{"SphereWithAPointNotANumber",
                               [] {
                                 MeshData mesh = Sphere(Vec3(0.0f));
                                 // ExpectBothWays compares indices and no positions, so the NaN,
                                 // which is unequal even to itself, cannot fail the comparison.
                                 mesh.vertices[40].position.x = std::numeric_limits<float>::quiet_NaN();
                                 return mesh;
                               }}),
    [](const ::testing::TestParamInfo<OpenCase>& row) { return std::string(row.param.name); });

// A closed sphere beside an open sheet: each keeps its own treatment.
TEST(OneSidedTrianglesTest, EachPartOnItsOwn) {
  MeshData sheet;
  AddGrid(sheet, 1.0f, 4, Vec3(1.0f));
  // Moved far off, the sheet touches the sphere nowhere, so the two cannot count as one part.
  for (MeshVertex& v : sheet.vertices) v.position += kFar;
  // The sphere goes in inside out, so returning its triangles unchanged would fail the winding
  // check below.
  const MeshData mesh = Joined(Flipped(Sphere(Vec3(0.0f))), sheet);
  const std::vector<uint32_t> triangles = OneSidedTriangles(mesh);
  // The joined mesh already holds the sheet's indices once; adding them again makes the sphere
  // once and the sheet twice.
  EXPECT_EQ(triangles.size(), mesh.indices.size() + sheet.indices.size());
  // Cutting both copies of the sheet off the end leaves the sphere, as the parts come out in the
  // order they went in.
  const std::vector<uint32_t> sphere_part(triangles.begin(), triangles.end() - static_cast<std::ptrdiff_t>(2 * sheet.indices.size()));
  EXPECT_EQ(WoundInwards(mesh, sphere_part, {Vec3(0.0f)}), 0u);
}

TEST(OneSidedTrianglesTest, CornersOutOfRangeAreDroppedAndNothingGivesNothing) {
  MeshData mesh = Sphere(Vec3(0.0f));
  const size_t triangles = Triangles(mesh);
  mesh.indices.insert(mesh.indices.end(), {0, 1, 1u << 30});
  // `triangles` was counted before the bad triangle was added. The sphere must still come out
  // once: the dropped triangle's two valid corners may not make it count as open, which would
  // double the result.
  EXPECT_EQ(OneSidedTriangles(mesh).size(), 3 * triangles);
  EXPECT_TRUE(OneSidedTriangles(MeshData{}).empty());
}

}  // namespace
}  // namespace lagoon::testing
