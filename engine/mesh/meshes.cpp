// Procedural mesh building blocks: surfaces, thin plates, profiles, lathes, spheres, grids, cubes.
#include "engine/mesh/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lagoon {

namespace {

// Builds shapes in code by appending vertices and indices to a mesh. The lathe, sphere and grid
// pass position and colour callbacks to AddSurface, which samples them; the thin plate and the
// cube write their own corners, so that their faces keep flat normals. Shape builders offset
// indices by the vertex count they find, so several shapes can share one mesh. ComputeBounds
// belongs after the last shape, since the builders leave the bounds alone.
constexpr float kPi = 3.14159265358979f;

uint32_t Index(const MeshData& mesh) { return static_cast<uint32_t>(mesh.vertices.size()); }

}  // namespace

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Both counts must be at least 1, since they divide u and v. The columns at u = 0 and u = 1 are
// separate vertices even where a closed shape makes them meet.
void AddSurface(MeshData& mesh, int columns, int rows, const SurfacePoint& point, const SurfaceColor& color) {
  const uint32_t base = Index(mesh);
  constexpr float kStep = 1e-3f;
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      const float u = static_cast<float>(column) / static_cast<float>(columns);
      const float v = static_cast<float>(row) / static_cast<float>(rows);
      const Vec3 p = point(u, v);
      // Central differences, pulled inside [0, 1] at the edges.
      const float u0 = std::max(u - kStep, 0.0f), u1 = std::min(u + kStep, 1.0f);
      const float v0 = std::max(v - kStep, 0.0f), v1 = std::min(v + kStep, 1.0f);
      const Vec3 du = point(u1, v) - point(u0, v);
      const Vec3 dv = point(u, v1) - point(u, v0);
      Vec3 n = glm::cross(dv, du);
      const float length = glm::length(n);
      // Where a row shrinks to one point, as on the sphere at v = 0, du vanishes and there is no
      // length to divide by, so straight up is used.
      n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
      mesh.vertices.push_back({p, n, color(p, n, u, v)});
    }
  }
  const auto stride = static_cast<uint32_t>(columns + 1);
  for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row) {
    for (uint32_t column = 0; column < static_cast<uint32_t>(columns); ++column) {
      const uint32_t a = base + row * stride + column;
      // This corner order turns the same way as cross(dv, du), so winding and normals agree. With
      // base 0 and 2 columns, row 1 column 0 gives (3, 6, 4) and (4, 6, 7).
      AddTriangle(mesh, a, a + stride, a + 1);
      AddTriangle(mesh, a + 1, a + stride, a + stride + 1);
    }
  }
}

void AddThinTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 tip, Vec3 side, Vec3 color) {
  const std::array<Vec3, 3> top = {a + side, b + side, tip};
  const std::array<Vec3, 3> bottom = {a - side, b - side, tip};
  auto face = [&](Vec3 p, Vec3 q, Vec3 r) {
    Vec3 n = glm::cross(q - p, r - p);
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    const uint32_t i = Index(mesh);
    mesh.vertices.push_back({p, n, color});
    mesh.vertices.push_back({q, n, color});
    mesh.vertices.push_back({r, n, color});
    AddTriangle(mesh, i, i + 1, i + 2);
  };
  face(top[0], top[1], top[2]);
  // Swapped corners turn this face the other way from the upper one; both share the tip position,
  // so the plate thins to nothing there.
  face(bottom[0], bottom[2], bottom[1]);
  face(top[0], bottom[0], bottom[1]);
  face(top[0], bottom[1], top[1]);
}

float Profile(std::span<const Vec2> points, float z) {
  // Needs at least one point; outside the given z range the end value holds.
  if (z <= points.front().x) return points.front().y;
  const size_t last = points.size() - 1;
  auto slope = [&](size_t i) {
    const size_t before = i == 0 ? 0 : i - 1, after = std::min(i + 1, last);
    return (points[after].y - points[before].y) / (points[after].x - points[before].x);
  };
  for (size_t i = 1; i <= last; ++i) {
    if (z <= points[i].x) {
      const float dz = points[i].x - points[i - 1].x;
      const float t = (z - points[i - 1].x) / dz;
      const float t2 = t * t, t3 = t2 * t;
      // Slopes are scaled by dz because t runs from 0 to 1. Points (0, 0), (1, 1), (2, 0) at z =
      // 0.5 have slopes 1 and 0, giving 0.125 + 0.5 = 0.625.
      const float value = (2 * t3 - 3 * t2 + 1) * points[i - 1].y + (t3 - 2 * t2 + t) * dz * slope(i - 1) +
                          (-2 * t3 + 3 * t2) * points[i].y + (t3 - t2) * dz * slope(i);
      return std::max(value, 0.0f);
    }
  }
  return points.back().y;
}

void AddLathe(MeshData& mesh, float z_back, float z_front, std::span<const Vec2> radius, float height_ratio,
              Vec3 top_color, Vec3 bottom_color) {
  AddSurface(
      mesh, 24, 40,
      [&](float u, float v) {
        const float z = z_back + (z_front - z_back) * v;
        const float r = Profile(radius, z);
        // Angle 0 is the top and a quarter turn is +X, so normals point outwards when z_front is
        // above z_back and height_ratio is positive.
        const float angle = u * 2.0f * kPi;
        return Vec3(std::sin(angle) * r, std::cos(angle) * r * height_ratio, z);
      },
      [&](Vec3, Vec3 n, float, float) {
        const float t = std::clamp(n.y * 0.5f + 0.5f, 0.0f, 1.0f);
        return glm::mix(bottom_color, top_color, t * t * (3.0f - 2.0f * t));
      });
}

void AddSphere(MeshData& mesh, float radius, const SurfaceColor& color) {
  AddSurface(
      mesh, 32, 16,
      [radius](float u, float v) {
        const float theta = v * kPi, phi = u * 2.0f * kPi;
        return radius * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      },
      color);
}

void AddGrid(MeshData& mesh, float size, int cells, Vec3 color) {
  AddSurface(
      mesh, cells, cells, [size](float u, float v) { return Vec3((u - 0.5f) * size, 0.0f, (v - 0.5f) * size); },
      [color](Vec3, Vec3, float, float) { return color; });
}

void AddCube(MeshData& mesh) {
  static constexpr std::array<Vec3, 6> kNormals = {
      {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  for (const Vec3& n : kNormals) {
    // The helper axis must not be parallel to n. With b = n x a, a x b equals n, so the corners
    // run counter-clockwise seen from outside.
    const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 b = glm::cross(n, a);
    const uint32_t i = Index(mesh);
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      mesh.vertices.push_back({0.5f * (n + corner.x * a + corner.y * b), n, Vec3(1.0f)});
    }
    AddTriangle(mesh, i, i + 1, i + 2);
    AddTriangle(mesh, i, i + 2, i + 3);
  }
}

void ComputeBounds(MeshData& mesh) {
  if (mesh.vertices.empty()) {
    mesh.bounds_min = mesh.bounds_max = Vec3(0.0f);
    return;
  }
  // Starting from a real vertex keeps the origin from stretching a box that lies away from it.
  mesh.bounds_min = mesh.bounds_max = mesh.vertices.front().position;
  for (const MeshVertex& v : mesh.vertices) {
    mesh.bounds_min = glm::min(mesh.bounds_min, v.position);
    mesh.bounds_max = glm::max(mesh.bounds_max, v.position);
  }
}

}  // namespace lagoon
