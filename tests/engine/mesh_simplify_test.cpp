// Mesh simplification and levels of detail: a simplified mesh is smaller, well-formed and
// stays within its error bound, keeps its bounds, colour pattern, open borders and the lit
// sides of thin plates, survives bad input; the levels and the choice between them by
// on-screen size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/mesh/level_of_detail.h"
#include "engine/mesh/mesh_library.h"
#include "engine/mesh/mesh_simplify.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

// Radius 3, so that an error taken as a fraction of the mesh's size instead of in its own
// units shows.
constexpr float kRadius = 3.0f;

MeshData Sphere(float radius) {
  MeshData mesh;
  AddSphere(mesh, radius, [](Vec3, Vec3, float, float) { return Vec3(0.5f); });
  ComputeBounds(mesh);
  return mesh;
}

// A sphere in eight bands around its axis, alternately red and white, like a beach ball.
MeshData StripedSphere() {
  MeshData mesh;
  AddSphere(mesh, kRadius, [](Vec3 p, Vec3, float, float) {
    const float turn = std::atan2(p.z, p.x) / 6.2831853f + 0.5f;
    return static_cast<int>(turn * 8.0f) % 2 == 0 ? Vec3(0.9f, 0.2f, 0.2f) : Vec3(0.95f);
  });
  ComputeBounds(mesh);
  return mesh;
}

size_t Triangles(const MeshData& mesh) { return mesh.indices.size() / 3; }

struct ErrorCase {
  const char* name;
  float fraction;  // of the sphere's diameter
};

class SimplifySphere : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SimplifySphere, IsSmallerWellFormedAndWithinItsError) {
  const MeshData full = Sphere(kRadius);
  const float allowed = GetParam().fraction * 2.0f * kRadius;
  const SimplifiedMesh simple = SimplifyMesh(full, allowed);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple.mesh));
  EXPECT_LT(Triangles(simple.mesh), Triangles(full));
  EXPECT_EQ(simple.mesh.bounds_min, full.bounds_min);
  EXPECT_EQ(simple.mesh.bounds_max, full.bounds_max);
  EXPECT_GT(simple.error, 0.0f);
  EXPECT_LE(simple.error, allowed * 1.001f);
  // The error is the simplifier's estimate; the surface itself stays within twice it.
  EXPECT_LE(MeasureDeviation(full, simple.mesh).distance, 2.0f * allowed);
  // Its vertices are the sphere's own: on the surface.
  for (const MeshVertex& v : simple.mesh.vertices) EXPECT_NEAR(glm::length(v.position), kRadius, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, SimplifySphere,
                         ::testing::Values(ErrorCase{"AFivehundredth", 1.0f / 500.0f}, ErrorCase{"AHundredth", 0.01f},
                                           ErrorCase{"AThirtieth", 1.0f / 30.0f}),
                         [](const ::testing::TestParamInfo<ErrorCase>& row) { return std::string(row.param.name); });

TEST(SimplifyMeshTest, ALargerErrorKeepsLessOfTheMesh) {
  const MeshData full = Sphere(kRadius);
  size_t previous = Triangles(full);
  for (const float fraction : {0.002f, 0.008f, 0.03f, 0.1f}) {
    const size_t kept = Triangles(SimplifyMesh(full, fraction * 2.0f * kRadius).mesh);
    EXPECT_LT(kept, previous) << fraction;
    previous = kept;
  }
}

// A flat grid loses its inner vertices at no error, but not its outline: the open border is
// held, so a mesh beside it would still meet it.
TEST(SimplifyMeshTest, AFlatGridStaysFlatWithinItsOutline) {
  MeshData plane;
  AddGrid(plane, 10.0f, 40, Vec3(1.0f));
  ComputeBounds(plane);
  const SimplifiedMesh simple = SimplifyMesh(plane, 0.0f);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple.mesh));
  EXPECT_LT(Triangles(simple.mesh), Triangles(plane) / 4);
  EXPECT_EQ(simple.error, 0.0f);
  std::set<std::array<float, 2>> outline;
  for (const MeshVertex& v : simple.mesh.vertices) {
    EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    outline.insert({v.position.x, v.position.z});
  }
  for (const MeshVertex& v : plane.vertices) {
    if (std::abs(v.position.x) == 5.0f || std::abs(v.position.z) == 5.0f) {
      EXPECT_EQ(outline.count({v.position.x, v.position.z}), 1u) << v.position.x << " " << v.position.z;
    }
  }
}

// The bands keep their edges: every vertex of the full ball finds its own colour on the
// simplified surface, and the triangles across a colour step are all still there.
TEST(SimplifyMeshTest, AColourPatternKeepsItsPlace) {
  const MeshData full = StripedSphere();
  const SimplifiedMesh simple = SimplifyMesh(full, 0.03f * 2.0f * kRadius);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple.mesh));
  ASSERT_LT(Triangles(simple.mesh), Triangles(full));
  EXPECT_LE(MeasureDeviation(full, simple.mesh).color, 1e-4f);
  auto stepped = [](const MeshData& mesh) {
    std::multiset<std::array<float, 9>> found;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[t]];
      const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
      const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
      const Vec3 spread = glm::max(a.color, glm::max(b.color, c.color)) - glm::min(a.color, glm::min(b.color, c.color));
      if (std::max({spread.x, spread.y, spread.z}) <= kColorStep) continue;
      found.insert({a.position.x, a.position.y, a.position.z, b.position.x, b.position.y, b.position.z, c.position.x,
                    c.position.y, c.position.z});
    }
    return found;
  };
  const auto before = stepped(full);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(stepped(simple.mesh), before);
}

// A fin: a thin plate whose two sides face opposite ways. Its sides keep their own normals.
TEST(SimplifyMeshTest, AThinPlateKeepsBothSidesLit) {
  MeshData fin;
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i) * 0.1f;
    AddThinTriangle(fin, Vec3(x, 0.0f, 0.0f), Vec3(x + 0.1f, 0.0f, 0.0f), Vec3(x + 0.05f, 0.5f, 0.0f),
                    Vec3(0.0f, 0.0f, 0.002f), Vec3(0.8f));
  }
  ComputeBounds(fin);
  const SimplifiedMesh simple = SimplifyMesh(fin, 0.05f);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple.mesh));
  bool front = false, back = false;
  for (const MeshVertex& v : simple.mesh.vertices) {
    front = front || v.normal.z > 0.9f;
    back = back || v.normal.z < -0.9f;
  }
  EXPECT_TRUE(front);
  EXPECT_TRUE(back);
}

TEST(SimplifyMeshTest, BadInputGivesAWellFormedMeshOrNone) {
  MeshData bad = Sphere(0.5f);
  bad.indices.push_back(static_cast<uint32_t>(bad.vertices.size()) + 7);  // a corner out of range
  bad.indices.push_back(0);
  bad.indices.push_back(1);
  bad.vertices[3].position = Vec3(std::numeric_limits<float>::quiet_NaN());
  bad.vertices[4].position = Vec3(1e30f);
  const float inf = std::numeric_limits<float>::infinity();
  for (const float allowed : {-5.0f, 0.0f, 0.01f, 1e30f, inf, std::numeric_limits<float>::quiet_NaN()}) {
    const SimplifiedMesh out = SimplifyMesh(bad, allowed);
    for (const uint32_t index : out.mesh.indices) ASSERT_LT(index, out.mesh.vertices.size()) << allowed;
    for (const MeshVertex& v : out.mesh.vertices) ASSERT_TRUE(std::isfinite(v.position.x)) << allowed;
    EXPECT_TRUE(std::isfinite(out.error)) << allowed;
  }
  EXPECT_TRUE(SimplifyMesh(MeshData{}, 0.1f).mesh.indices.empty());
}

// [Levels]

TEST(DetailLevelsTest, EachLevelIsSmallerWithALargerErrorAndSmallMeshesGetNone) {
  const MeshData full = Sphere(kRadius);
  const std::vector<DetailLevel> levels = BuildDetailLevels(full);
  ASSERT_GE(levels.size(), 2u);
  size_t previous = Triangles(full);
  float previous_error = 0.0f;
  for (const DetailLevel& level : levels) {
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(level.mesh));
    EXPECT_LE(Triangles(level.mesh) * 4, previous * 3);
    EXPECT_GT(level.error, previous_error);
    previous = Triangles(level.mesh);
    previous_error = level.error;
  }
  EXPECT_LE(Triangles(levels.back().mesh), Triangles(full) / 4);
  // The coarsest strays by at most a 31st of the sphere's size.
  EXPECT_LE(levels.back().error, 2.0f * kRadius / 31.0f);

  MeshLibrary library;
  RegisterEngineMeshes(library);
  MeshData cube;
  ASSERT_TRUE(library.Build("cube", cube));
  EXPECT_TRUE(BuildDetailLevels(cube).empty());
}

TEST(DetailLevelsTest, ProjectedSizeFollowsDistanceAndFieldOfView) {
  // At 90 degrees the view is two units tall one unit away.
  EXPECT_NEAR(ProjectedPixels(1.0f, 1.0f, 90.0f, 1000.0f), 500.0f, 1e-2f);
  EXPECT_NEAR(ProjectedPixels(1.0f, 4.0f, 90.0f, 1000.0f), 125.0f, 1e-2f);
  EXPECT_NEAR(ProjectedPixels(2.0f, 4.0f, 90.0f, 1000.0f), 250.0f, 1e-2f);
  EXPECT_GT(ProjectedPixels(1.0f, 4.0f, 30.0f, 1000.0f), ProjectedPixels(1.0f, 4.0f, 90.0f, 1000.0f));
  EXPECT_TRUE(std::isinf(ProjectedPixels(1.0f, 0.0f, 60.0f, 1000.0f)));
  EXPECT_TRUE(std::isinf(ProjectedPixels(1.0f, -3.0f, 60.0f, 1000.0f)));
  EXPECT_TRUE(std::isinf(ProjectedPixels(1.0f, std::nanf(""), 60.0f, 1000.0f)));
}

struct PickCase {
  const char* name;
  float pixels_per_unit;
  size_t level;
};

class PickLevel : public ::testing::TestWithParam<PickCase> {};

// Levels whose errors are 0.01 and 0.04 units: each is drawn while its error covers at most
// kMaxErrorPixels.
TEST_P(PickLevel, TheCoarsestWhoseErrorStaysUnderThePixelBound) {
  const std::vector<float> errors = {0.01f, 0.04f};
  EXPECT_EQ(PickDetailLevel(errors, GetParam().pixels_per_unit), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickLevel,
    ::testing::Values(PickCase{"Near", 1000.0f, 0}, PickCase{"JustTooBigForTheFirst", kMaxErrorPixels / 0.01f * 1.01f, 0},
                      PickCase{"First", kMaxErrorPixels / 0.01f * 0.99f, 1},
                      PickCase{"BetweenThem", kMaxErrorPixels / 0.02f, 1},
                      PickCase{"Second", kMaxErrorPixels / 0.04f * 0.99f, 2}, PickCase{"Speck", 1.0f, 2},
                      PickCase{"BehindTheEye", std::numeric_limits<float>::infinity(), 0},
                      PickCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<PickCase>& row) { return std::string(row.param.name); });

TEST(DetailLevelsTest, WithoutLevelsTheMeshItselfIsDrawn) {
  EXPECT_EQ(PickDetailLevel({}, 1.0f), 0u);
}

// A level with no error (a flat patch) is right at any size but behind the eye.
TEST(DetailLevelsTest, AnExactLevelIsDrawnAtAnyDistance) {
  const std::vector<float> errors = {0.0f};
  EXPECT_EQ(PickDetailLevel(errors, 1e6f), 1u);
  EXPECT_EQ(PickDetailLevel(errors, std::numeric_limits<float>::infinity()), 0u);
}

}  // namespace
}  // namespace lagoon::testing
