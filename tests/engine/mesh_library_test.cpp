// The mesh library: named builders, bounds, replacing and refusing; and the engine's own
// generic shapes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh/mesh_library.h"
#include "tests/support/mesh_checks.h"

namespace lagoon::testing {
namespace {

// Returns a library by value, so a test can replace builders in its own copy without changing what
// another test sees.
MeshLibrary EngineLibrary() {
  MeshLibrary library;
  RegisterEngineMeshes(library);
  return library;
}

class EngineShape : public ::testing::TestWithParam<MeshSizeCase> {};

// The fatal checks come first: a failed build or a malformed mesh ends the test before its size is
// measured.
TEST_P(EngineShape, IsAWellFormedTriangleListOfItsSize) {
  MeshData mesh;
  ASSERT_TRUE(EngineLibrary().Build(GetParam().name, mesh));
  ASSERT_NO_FATAL_FAILURE(ExpectWellFormed(mesh));
  ExpectSizeWithin(mesh, GetParam().min_size, GetParam().max_size);
}

// Sizes are given as a least and a greatest extent per axis, 0.01 either way. The two grids have
// zero for both limits in y, which leaves no room for height.
INSTANTIATE_TEST_SUITE_P(Table, EngineShape,
                         ::testing::Values(MeshSizeCase{"water", {9.99f, 0.0f, 9.99f}, {10.01f, 0.0f, 10.01f}},
                                           MeshSizeCase{"plane", {9.99f, 0.0f, 9.99f}, {10.01f, 0.0f, 10.01f}},
                                           MeshSizeCase{"cube", {0.99f, 0.99f, 0.99f}, {1.01f, 1.01f, 1.01f}},
                                           MeshSizeCase{"sphere", {0.99f, 0.99f, 0.99f}, {1.01f, 1.01f, 1.01f}}),
                         MeshCaseName);

TEST(MeshLibraryTest, TheEngineRegistersItsGenericShapesAndNoModels) {
  // Comparing whole vectors makes the order part of the check, and this order is not alphabetical.
  const std::vector<std::string_view> expected = {"sphere", "cube", "plane", "water"};
  EXPECT_EQ(EngineLibrary().Names(), expected);
  EXPECT_TRUE(MeshLibrary().Names().empty());
}

TEST(MeshLibraryTest, WaterIsAFinerGridThanThePlane) {
  const MeshLibrary library = EngineLibrary();
  MeshData water, plane;
  ASSERT_TRUE(library.Build("water", water));
  ASSERT_TRUE(library.Build("plane", plane));
  // A side of 11 vertices has 10 squares and one of 81 has 80, so over 10 units the squares are 1
  // and 0.125 units wide.
  EXPECT_EQ(plane.vertices.size(), 11u * 11u);
  EXPECT_EQ(water.vertices.size(), 81u * 81u);  // fine enough for the vertex waves
}

TEST(MeshLibraryTest, UnknownNameBuildsNothing) {
  const MeshLibrary library = EngineLibrary();
  MeshData mesh;
  // The mesh is filled first, so the checks for emptiness below show that a failed build clears
  // what an earlier one left.
  ASSERT_TRUE(library.Build("cube", mesh));
  EXPECT_FALSE(library.Contains("teapot"));
  EXPECT_FALSE(library.Build("teapot", mesh));
  EXPECT_FALSE(library.Build("", mesh));
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

TEST(MeshLibraryTest, BoundsComeFromTheVerticesWhateverTheBuilderLeft) {
  MeshLibrary library;
  library.Register("shard", [](MeshData& mesh) {
    mesh.vertices = {{Vec3(-1.0f, 0.0f, 2.0f)}, {Vec3(3.0f, -2.0f, 0.5f)}, {Vec3(0.0f, 4.0f, -1.0f)}};
    AddTriangle(mesh, 0, 1, 2);
    // Wrong bounds on purpose: Build has to overwrite them. The right ones are taken axis by axis,
    // so the minimum (-1, -2, -1) mixes x from the first vertex, y from the second and z from the
    // third.
    mesh.bounds_min = mesh.bounds_max = Vec3(100.0f);
  });
  MeshData mesh;
  ASSERT_TRUE(library.Build("shard", mesh));
  EXPECT_EQ(mesh.bounds_min, Vec3(-1.0f, -2.0f, -1.0f));
  EXPECT_EQ(mesh.bounds_max, Vec3(3.0f, 4.0f, 2.0f));
}

TEST(MeshLibraryTest, RegisteringANameAgainReplacesItsBuilderInItsPlace) {
  MeshLibrary library = EngineLibrary();
  library.Register("cube", [](MeshData& mesh) { AddGrid(mesh, 1.0f, 1, Vec3(0.5f)); });
  const std::vector<std::string_view> expected = {"sphere", "cube", "plane", "water"};
  // The new "cube" keeps second place instead of moving to the end.
  EXPECT_EQ(library.Names(), expected);
  MeshData mesh;
  ASSERT_TRUE(library.Build("cube", mesh));
  EXPECT_EQ(mesh.vertices.size(), 4u);  // the flat square, not the box's 24 corners
  EXPECT_EQ(mesh.vertices.front().color, Vec3(0.5f));
}

TEST(MeshLibraryTest, ABuilderThatMakesNoTrianglesFails) {
  MeshLibrary library;
  library.Register("nothing", [](MeshData&) {});
  library.Register("points", [](MeshData& mesh) { mesh.vertices.resize(3); });
  library.Register("unset", MeshBuilder());
  // Registering accepts all three names, and only Build fails. "points" has vertices but no
  // indices, so its vertices must be cleared again as well.
  for (const char* name : {"nothing", "points", "unset"}) {
    SCOPED_TRACE(name);
    MeshData mesh;
    EXPECT_TRUE(library.Contains(name));
    EXPECT_FALSE(library.Build(name, mesh));
    EXPECT_TRUE(mesh.vertices.empty());
  }
}

}  // namespace
}  // namespace lagoon::testing
