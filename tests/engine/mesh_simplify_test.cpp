// Mesh simplification and levels of detail: clustering keeps a well-formed mesh on its
// surface within its budget, keeps thin plates lit from both sides, survives bad input; the
// levels and the choice between them by on-screen size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/level_of_detail.h"
#include "engine/render/mesh_library.h"
#include "engine/render/mesh_simplify.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

MeshData Sphere(float radius) {
  MeshData mesh;
  AddSphere(mesh, radius, [](Vec3, Vec3, float, float) { return Vec3(0.5f); });
  ComputeBounds(mesh);
  return mesh;
}

size_t Triangles(const MeshData& mesh) { return mesh.indices.size() / 3; }

struct BudgetCase {
  const char* name;
  size_t max_triangles;
};

class SimplifySphere : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(SimplifySphere, StaysWellFormedOnTheSurfaceAndWithinBudget) {
  const MeshData full = Sphere(0.5f);
  int cells = 0;
  const MeshData simple = SimplifyMesh(full, GetParam().max_triangles, cells);
  ASSERT_GT(cells, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple));
  EXPECT_LE(Triangles(simple), GetParam().max_triangles);
  // Not needlessly coarse: the next finer grid would not have fitted.
  EXPECT_GT(Triangles(ClusterVertices(full, cells + 1)), GetParam().max_triangles);
  EXPECT_EQ(simple.bounds_min, full.bounds_min);
  EXPECT_EQ(simple.bounds_max, full.bounds_max);
  // Each merged vertex sits on the sphere to well within one cell.
  const float cell_size = 1.0f / static_cast<float>(cells);
  for (const MeshVertex& v : simple.vertices) {
    EXPECT_NEAR(glm::length(v.position), 0.5f, 0.5f * cell_size) << v.position.x << " " << v.position.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SimplifySphere,
                         ::testing::Values(BudgetCase{"Half", 512}, BudgetCase{"Quarter", 256},
                                           BudgetCase{"Tenth", 100}, BudgetCase{"Tiny", 20}),
                         [](const ::testing::TestParamInfo<BudgetCase>& row) { return std::string(row.param.name); });

TEST(SimplifyMeshTest, AMeshWithinItsBudgetIsReturnedAsItIs) {
  const MeshData full = Sphere(0.5f);
  int cells = -1;
  const MeshData same = SimplifyMesh(full, Triangles(full), cells);
  EXPECT_EQ(cells, 0);
  EXPECT_EQ(same.indices, full.indices);
  EXPECT_EQ(same.vertices.size(), full.vertices.size());
}

TEST(SimplifyMeshTest, FinerGridsKeepMoreOfTheMesh) {
  const MeshData full = Sphere(0.5f);
  size_t previous = 0;
  for (const int cells : {3, 6, 12, 24}) {
    const size_t kept = Triangles(ClusterVertices(full, cells));
    EXPECT_GT(kept, previous) << cells << " cells";
    EXPECT_LT(kept, Triangles(full)) << cells << " cells";
    previous = kept;
  }
}

TEST(SimplifyMeshTest, AFlatGridStaysFlat) {
  MeshData plane;
  AddGrid(plane, 10.0f, 40, Vec3(1.0f));
  ComputeBounds(plane);
  const MeshData simple = ClusterVertices(plane, 8);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple));
  EXPECT_LT(Triangles(simple), Triangles(plane) / 4);
  for (const MeshVertex& v : simple.vertices) {
    EXPECT_NEAR(v.position.y, 0.0f, 1e-5f);
    EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
  }
}

// A fin: a thin plate whose two sides face opposite ways, far thinner than a cell. Its sides
// keep their own normals instead of averaging to nothing.
TEST(SimplifyMeshTest, AThinPlateKeepsBothSidesLit) {
  MeshData fin;
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i) * 0.1f;
    AddThinTriangle(fin, Vec3(x, 0.0f, 0.0f), Vec3(x + 0.1f, 0.0f, 0.0f), Vec3(x + 0.05f, 0.5f, 0.0f),
                    Vec3(0.0f, 0.0f, 0.002f), Vec3(0.8f));
  }
  ComputeBounds(fin);
  const MeshData simple = ClusterVertices(fin, 6);
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(simple));
  bool front = false, back = false;
  for (const MeshVertex& v : simple.vertices) {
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
  for (const int cells : {-5, 0, 1, 4, 100000}) {
    const MeshData out = ClusterVertices(bad, cells);
    for (const uint32_t index : out.indices) ASSERT_LT(index, out.vertices.size()) << cells << " cells";
  }
  int cells = 0;
  EXPECT_TRUE(SimplifyMesh(MeshData{}, 10, cells).indices.empty());
  EXPECT_TRUE(ClusterVertices(MeshData{}, 8).vertices.empty());
}

// [Levels]

TEST(DetailLevelsTest, EachLevelHalvesTheOneBeforeAndSmallMeshesGetNone) {
  const MeshData full = Sphere(0.5f);
  const std::vector<DetailLevel> levels = BuildDetailLevels(full);
  ASSERT_EQ(levels.size(), 2u);
  size_t previous = Triangles(full);
  int previous_cells = std::numeric_limits<int>::max();
  for (const DetailLevel& level : levels) {
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(level.mesh));
    EXPECT_LE(Triangles(level.mesh) * 2, previous);
    EXPECT_LT(level.cells, previous_cells);
    previous = Triangles(level.mesh);
    previous_cells = level.cells;
  }
  EXPECT_LE(Triangles(levels[0].mesh), Triangles(full) / 4);
  EXPECT_LE(Triangles(levels[1].mesh), Triangles(full) / 12);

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
  float longest_pixels;
  size_t level;
};

class PickLevel : public ::testing::TestWithParam<PickCase> {};

// Levels of 17 and 9 cells: each is drawn while a cell covers at most kMaxCellPixels.
TEST_P(PickLevel, TheCoarsestWhoseCellsStaySmallOnTheScreen) {
  const std::vector<int> cells = {17, 9};
  EXPECT_EQ(PickDetailLevel(cells, GetParam().longest_pixels), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PickLevel,
    ::testing::Values(PickCase{"Near", 1000.0f, 0}, PickCase{"JustTooBigForTheFirst", 17.0f * kMaxCellPixels + 0.5f, 0},
                      PickCase{"First", 17.0f * kMaxCellPixels, 1}, PickCase{"BetweenThem", 10.0f * kMaxCellPixels, 1},
                      PickCase{"Second", 9.0f * kMaxCellPixels, 2}, PickCase{"Speck", 1.0f, 2},
                      PickCase{"BehindTheEye", std::numeric_limits<float>::infinity(), 0},
                      PickCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<PickCase>& row) { return std::string(row.param.name); });

TEST(DetailLevelsTest, WithoutLevelsTheMeshItselfIsDrawn) {
  EXPECT_EQ(PickDetailLevel({}, 1.0f), 0u);
}

}  // namespace
}  // namespace lagoon::testing
