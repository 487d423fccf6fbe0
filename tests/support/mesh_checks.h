// Checks shared by the engine's and the game's mesh tests: a mesh is a well-formed, lit,
// coloured triangle list inside its bounds, and its size is what the scene expects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/mesh/meshes.h"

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

// The point of triangle (a, b, c) nearest `p`, as barycentric weights of its corners.
inline Vec3 NearestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return {1.0f, 0.0f, 0.0f};
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return {0.0f, 1.0f, 0.0f};
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
    const float v = d1 / (d1 - d3);
    return {1.0f - v, v, 0.0f};
  }
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return {0.0f, 0.0f, 1.0f};
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
    const float w = d2 / (d2 - d6);
    return {1.0f - w, 0.0f, w};
  }
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
    const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {0.0f, 1.0f - w, w};
  }
  const float scale = 1.0f / (va + vb + vc);
  return {1.0f - (vb + vc) * scale, vb * scale, vc * scale};
}

// How far the vertices of `full` lie from the surface of `simple` at most, and how much the
// colour there differs from theirs (the largest channel difference; of the nearest points,
// the best one, so a seam's two sides do not count against each other).
struct SurfaceDeviation {
  float distance = 0.0f;
  float color = 0.0f;
};

inline SurfaceDeviation MeasureDeviation(const MeshData& full, const MeshData& simple) {
  SurfaceDeviation worst;
  for (const MeshVertex& v : full.vertices) {
    float nearest = std::numeric_limits<float>::infinity(), color = 0.0f;
    for (size_t t = 0; t + 2 < simple.indices.size(); t += 3) {
      const MeshVertex& a = simple.vertices[simple.indices[t]];
      const MeshVertex& b = simple.vertices[simple.indices[t + 1]];
      const MeshVertex& c = simple.vertices[simple.indices[t + 2]];
      const Vec3 w = NearestOnTriangle(v.position, a.position, b.position, c.position);
      const float distance = glm::length(w.x * a.position + w.y * b.position + w.z * c.position - v.position);
      const Vec3 off = glm::abs(w.x * a.color + w.y * b.color + w.z * c.color - v.color);
      const float color_off = std::max({off.x, off.y, off.z});
      if (distance < nearest - 1e-6f) {
        nearest = distance;
        color = color_off;
      } else if (distance < nearest + 1e-6f) {
        nearest = std::min(nearest, distance);
        color = std::min(color, color_off);
      }
    }
    worst.distance = std::max(worst.distance, nearest);
    worst.color = std::max(worst.color, color);
  }
  return worst;
}

// Test names from the table rows, and the row printed as its name.
inline std::string MeshCaseName(const ::testing::TestParamInfo<MeshSizeCase>& row) { return row.param.name; }
inline void PrintTo(const MeshSizeCase& row, std::ostream* out) { *out << row.name; }

}  // namespace lagoon::testing
