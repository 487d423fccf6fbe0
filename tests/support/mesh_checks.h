// Checks shared by the engine's and the game's mesh tests: a mesh is a well-formed, lit,
// coloured triangle list inside its bounds, and its size is what the scene expects.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/meshes.h"

namespace lagoon::testing {

// The extent of a named mesh's bounds, per axis, between two sizes.
struct MeshSizeCase {
  const char* name;
  Vec3 min_size, max_size;
};

inline void ExpectWellFormed(const MeshData& mesh) {
  ASSERT_FALSE(mesh.vertices.empty());
  ASSERT_FALSE(mesh.indices.empty());
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    ASSERT_GE(glm::min(v.color.x, glm::min(v.color.y, v.color.z)), 0.0f);
    ASSERT_LE(glm::max(v.color.x, glm::max(v.color.y, v.color.z)), 1.0f);
    ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh.bounds_min)));
    ASSERT_TRUE(glm::all(glm::lessThanEqual(v.position, mesh.bounds_max)));
  }
}

inline void ExpectSizeWithin(const MeshData& mesh, Vec3 min_size, Vec3 max_size) {
  const Vec3 size = mesh.bounds_max - mesh.bounds_min;
  EXPECT_TRUE(glm::all(glm::greaterThanEqual(size, min_size))) << size.x << " " << size.y << " " << size.z;
  EXPECT_TRUE(glm::all(glm::lessThanEqual(size, max_size))) << size.x << " " << size.y << " " << size.z;
}

// Test names from the table rows, and the row printed as its name.
inline std::string MeshCaseName(const ::testing::TestParamInfo<MeshSizeCase>& row) { return row.param.name; }
inline void PrintTo(const MeshSizeCase& row, std::ostream* out) { *out << row.name; }

}  // namespace lagoon::testing
