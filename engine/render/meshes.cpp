// Procedural meshes: lathed bodies, fins, spheres, tori, grids. Built once at start-up.
#include "engine/render/meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;

// The index the next pushed vertex will get, so a builder must read it before pushing the vertices
// it refers to.
uint32_t Index(const MeshData& mesh) { return static_cast<uint32_t>(mesh.vertices.size()); }

void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A grid of (columns + 1) x (rows + 1) vertices from `point(u, v)`, u and v in [0, 1].
// Normals come from the surface's own tangents, so any shape the callback makes is lit.
void AddSurface(MeshData& mesh, int columns, int rows, const std::function<Vec3(float, float)>& point,
                const std::function<Vec3(Vec3 position, Vec3 normal, float u, float v)>& color) {
  // Indices are offset by the vertices already present, which lets several surfaces and fins share
  // one mesh. `columns` and `rows` must be at least 1, since both are divided by.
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
      // The order dv, du matches the winding of the triangles below, so normal and face point to
      // the same side. Reversing the direction of either u or v in a callback flips both.
      Vec3 n = glm::cross(dv, du);
      const float length = glm::length(n);
      // Where a whole row shrinks to one point, du vanishes and the cross product with it; +Y then
      // stands in for a division by zero.
      n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
      mesh.vertices.push_back({p, n, color(p, n, u, v)});
    }
  }
  // The last column is not joined to the first, so a closed shape has two sets of vertices along
  // its seam, one for u = 0 and one for u = 1.
  const auto stride = static_cast<uint32_t>(columns + 1);
  for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row) {
    for (uint32_t column = 0; column < static_cast<uint32_t>(columns); ++column) {
      // With base 0 and 24 columns the stride is 25, so row 1, column 0 has a = 25 and gives the
      // triangles 25, 50, 26 and 26, 50, 51, which share the edge 26-50.
      const uint32_t a = base + row * stride + column;
      AddTriangle(mesh, a, a + stride, a + 1);
      AddTriangle(mesh, a + 1, a + stride, a + stride + 1);
    }
  }
}

// A thin flat fin: a triangle (root_front, root_back, tip) with a little thickness along
// `side`, flat-shaded so its edges read clearly.
void AddFin(MeshData& mesh, Vec3 root_front, Vec3 root_back, Vec3 tip, Vec3 side, Vec3 color) {
  // Only the root corners move by `side`; both faces meet at the same tip, so the fin narrows from
  // twice `side` at the root to nothing.
  const std::array<Vec3, 3> top = {root_front + side, root_back + side, tip};
  const std::array<Vec3, 3> bottom = {root_front - side, root_back - side, tip};
  auto face = [&](Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    // Each face pushes its own three vertices, because a shared corner could hold only one normal
    // and the shading would no longer be flat.
    const uint32_t i = Index(mesh);
    mesh.vertices.push_back({a, n, color});
    mesh.vertices.push_back({b, n, color});
    mesh.vertices.push_back({c, n, color});
    AddTriangle(mesh, i, i + 1, i + 2);
  };
  face(top[0], top[1], top[2]);
  // The last two corners are swapped relative to the top, which turns this face's winding and
  // normal the other way.
  face(bottom[0], bottom[2], bottom[1]);
  // This face and the next form the strip between the top and bottom root edges.
  face(top[0], bottom[0], bottom[1]);
  face(top[0], bottom[1], top[1]);
}

// A smooth profile through (z, value) points, z ascending: a cubic Hermite curve whose
// slopes come from the neighbouring points, so the body has no creases or flat spots.
float Profile(std::span<const Vec2> points, float z) {
  // `points` must not be empty. Outside its range the value is held at the nearest end point.
  if (z <= points.front().x) return points.front().y;
  const size_t last = points.size() - 1;
  // The slope at a point is the rise between its two neighbours; at either end the point itself
  // replaces the missing one. Two points with the same z could make this divide by zero.
  auto slope = [&](size_t i) {
    const size_t before = i == 0 ? 0 : i - 1, after = std::min(i + 1, last);
    return (points[after].y - points[before].y) / (points[after].x - points[before].x);
  };
  for (size_t i = 1; i <= last; ++i) {
    if (z <= points[i].x) {
      const float dz = points[i].x - points[i - 1].x;
      const float t = (z - points[i - 1].x) / dz;
      const float t2 = t * t, t3 = t2 * t;
      // Slopes are per unit of z while t runs from 0 to 1, hence the factor dz. For the fish at z
      // = 0.1, between (0.02, 0.08) and (0.18, 0.05), t is 0.5 and the result about 0.072, where a
      // straight line would give 0.065.
      const float value = (2 * t3 - 3 * t2 + 1) * points[i - 1].y + (t3 - 2 * t2 + t) * dz * slope(i - 1) +
                          (-2 * t3 + 3 * t2) * points[i].y + (t3 - t2) * dz * slope(i);
      // A cubic can dip below its end values, and a negative radius would turn the section inside
      // out.
      return std::max(value, 0.0f);
    }
  }
  return points.back().y;
}

// A body turned around the Z axis: elliptical sections of the profile's radius.
void AddLathe(MeshData& mesh, float z_back, float z_front, std::span<const Vec2> radius, float height_ratio,
              Vec3 back_color, Vec3 belly_color) {
  AddSurface(
      mesh, 24, 40,
      [&](float u, float v) {
        const float z = z_back + (z_front - z_back) * v;
        const float r = Profile(radius, z);
        // The angle starts at +Y and goes towards +X while v runs towards +Z, which makes the
        // normals point outwards. Swapping sine and cosine would turn the body inside out.
        const float angle = u * 2.0f * kPi;
        return Vec3(std::sin(angle) * r, std::cos(angle) * r * height_ratio, z);
      },
      [&](Vec3, Vec3 n, float, float) {
        // Colour follows the normal's height, not the position: a normal pointing sideways gives
        // 0.5, an even mix, and the smoothstep below flattens the blend near back and belly.
        const float t = std::clamp(n.y * 0.5f + 0.5f, 0.0f, 1.0f);
        return glm::mix(belly_color, back_color, t * t * (3.0f - 2.0f * t));
      });
}

void BuildDolphin(MeshData& mesh) {
  static constexpr std::array<Vec2, 10> kRadius = {{{-1.2f, 0.03f},
                                                    {-1.0f, 0.06f},
                                                    {-0.6f, 0.17f},
                                                    {-0.1f, 0.33f},
                                                    {0.3f, 0.36f},
                                                    {0.65f, 0.3f},
                                                    {0.88f, 0.2f},
                                                    {1.0f, 0.1f},
                                                    {1.12f, 0.065f},
                                                    {1.22f, 0.01f}}};
  const Vec3 back(0.3f, 0.4f, 0.52f);
  const Vec3 belly(0.86f, 0.89f, 0.92f);
  // The z range equals the first and last z of the profile. A longer one would add a tube of
  // constant radius at the end.
  AddLathe(mesh, -1.2f, 1.22f, kRadius, 1.1f, back, belly);
  // Dorsal fin, swept back.
  AddFin(mesh, Vec3(0.0f, 0.37f, 0.25f), Vec3(0.0f, 0.33f, -0.25f), Vec3(0.0f, 0.72f, -0.42f), Vec3(0.03f, 0.0f, 0.0f),
         back);
  // Flippers, down and back.
  for (float side : {-1.0f, 1.0f}) {
    // `side` mirrors x, so one set of numbers serves both flippers.
    AddFin(mesh, Vec3(side * 0.24f, -0.2f, 0.6f), Vec3(side * 0.26f, -0.2f, 0.3f),
           Vec3(side * 0.6f, -0.42f, 0.1f), Vec3(0.0f, 0.025f, 0.0f), back * 0.9f);
  }
  // Tail flukes, flat and wide.
  for (float side : {-1.0f, 1.0f}) {
    AddFin(mesh, Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 0.0f, -1.2f), Vec3(side * 0.5f, 0.0f, -1.38f),
           Vec3(0.0f, 0.025f, 0.0f), back * 0.9f);
  }
  // Eyes: small dark bumps on the sides of the head.
  for (float side : {-1.0f, 1.0f}) {
    // The body's radius at this z is about 0.21, which puts the centre just under the skin, so
    // roughly half of the small sphere shows.
    const Vec3 centre(side * 0.2f, 0.07f, 0.86f);
    AddSurface(
        mesh, 8, 6,
        [&](float u, float v) {
          const float theta = v * kPi, phi = u * 2.0f * kPi;
          return centre + 0.045f * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        },
        [](Vec3, Vec3, float, float) { return Vec3(0.05f, 0.06f, 0.08f); });
  }
}

void BuildFish(MeshData& mesh) {
  static constexpr std::array<Vec2, 5> kRadius = {
      {{-0.2f, 0.015f}, {-0.12f, 0.04f}, {0.02f, 0.08f}, {0.18f, 0.05f}, {0.25f, 0.005f}}};
  // The height ratio of 1.5 makes the body taller than wide: at z = 0.02 it reaches 0.08 to each
  // side and 0.12 up and down.
  AddLathe(mesh, -0.2f, 0.25f, kRadius, 1.5f, Vec3(0.2f, 0.32f, 0.6f), Vec3(0.92f, 0.9f, 0.8f));
  AddFin(mesh, Vec3(0.0f, 0.0f, -0.17f), Vec3(0.0f, 0.0f, -0.17f), Vec3(0.0f, 0.1f, -0.27f), Vec3(0.01f, 0.0f, 0.0f),
         Vec3(0.3f, 0.45f, 0.6f));
  AddFin(mesh, Vec3(0.0f, 0.0f, -0.17f), Vec3(0.0f, 0.0f, -0.17f), Vec3(0.0f, -0.1f, -0.27f),
         Vec3(0.01f, 0.0f, 0.0f), Vec3(0.3f, 0.45f, 0.6f));
}

void AddSphere(MeshData& mesh, float radius, const std::function<Vec3(Vec3, Vec3, float, float)>& color) {
  AddSurface(
      mesh, 32, 16,
      [radius](float u, float v) {
        // v runs from the +Y pole to the -Y pole and u once around the Y axis. The vertices of a
        // pole row practically coincide, so one triangle of each quad there has no area.
        const float theta = v * kPi, phi = u * 2.0f * kPi;
        return radius * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      },
      color);
}

void BuildBall(MeshData& mesh) {
  static constexpr std::array<Vec3, 6> kStripes = {{{0.95f, 0.2f, 0.2f},
                                                    {0.98f, 0.98f, 0.95f},
                                                    {0.2f, 0.45f, 0.95f},
                                                    {0.98f, 0.98f, 0.95f},
                                                    {0.98f, 0.85f, 0.15f},
                                                    {0.98f, 0.98f, 0.95f}}};
  AddSphere(mesh, 0.35f, [](Vec3 p, Vec3, float, float) {
    const float angle = std::atan2(p.z, p.x) / (2.0f * kPi) + 0.5f;
    // The angle can reach exactly 1, which would index past the last stripe; capped at 0.999 it
    // gives 5.994, stripe 5. A point on +X has angle 0.5 and falls in stripe 3.
    const auto stripe = static_cast<size_t>(std::clamp(angle, 0.0f, 0.999f) * static_cast<float>(kStripes.size()));
    return kStripes[stripe];
  });
}

void BuildSwimRing(MeshData& mesh) {
  constexpr float kMajor = 0.45f, kMinor = 0.14f;
  AddSurface(
      mesh, 48, 16,
      [](float u, float v) {
        const float around = u * 2.0f * kPi, tube = v * 2.0f * kPi;
        // Distance from the Y axis, between 0.31 at the hole and 0.59 at the outer edge.
        const float r = kMajor + kMinor * std::cos(tube);
        return Vec3(std::cos(around) * r, kMinor * std::sin(tube), std::sin(around) * r);
      },
      [](Vec3, Vec3, float u, float) {
        // Eight segments over 48 columns make six columns each. At u = 1 the segment is 8, even
        // like segment 0, so the two sides of the seam get the same colour.
        const auto segment = static_cast<int>(u * 8.0f);
        return segment % 2 == 0 ? Vec3(0.95f, 0.25f, 0.2f) : Vec3(0.98f, 0.97f, 0.93f);
      });
}

// A curling ridge of water, 2 wide, 3 high, 30 long, its crest leaning towards +X.
void BuildWave(MeshData& mesh) {
  // The points run from the foot at -X over the crest to the foot at +X; that direction makes the
  // normals point out of the water. The step back from x = 0.9 to 0.7 is the hollow under the
  // crest.
  static constexpr std::array<Vec2, 7> kSection = {
      {{-1.0f, -1.5f}, {-0.7f, -0.3f}, {-0.2f, 0.9f}, {0.4f, 1.5f}, {0.9f, 1.2f}, {0.7f, 0.6f}, {1.0f, -1.5f}}};
  AddSurface(
      mesh, 36, 60,
      [](float u, float v) {
        // Along the section polyline, smoothed by Catmull-Rom between its points.
        const float s = u * static_cast<float>(kSection.size() - 1);
        // At u = 1, s is 6; the cap keeps i at 5 with t = 1, so `i + 1` stays inside the array and
        // the curve ends on the last point.
        const auto i = std::min(static_cast<size_t>(s), kSection.size() - 2);
        const float t = s - static_cast<float>(i);
        // At the ends the end point doubles as its own missing neighbour. The curve passes through
        // p1 at t = 0 and p2 at t = 1, so pieces join without gaps.
        const Vec2 p0 = kSection[i == 0 ? 0 : i - 1], p1 = kSection[i], p2 = kSection[i + 1];
        const Vec2 p3 = kSection[std::min(i + 2, kSection.size() - 1)];
        const Vec2 p = 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                               (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t * t);
        const float z = (v - 0.5f) * 30.0f;
        // The ends taper into the sea.
        const float taper = std::clamp((15.0f - std::abs(z)) / 3.0f, 0.0f, 1.0f);
        // Full size up to 12 units from the middle, then down to a flat strip at y = -1.5 and 60%
        // width at 15. At z = 13.5 the taper is 0.5, so the crest point drops from 1.5 to 0.
        return Vec3(p.x * (0.6f + 0.4f * taper), -1.5f + (p.y + 1.5f) * taper, z);
      },
      [](Vec3 p, Vec3, float, float) {
        // Uses the height after tapering, so foam starts at y = 0.9, is full at 1.5, and fades out
        // as the crest sinks near the ends.
        const float foam = std::clamp((p.y - 0.9f) / 0.6f, 0.0f, 1.0f);
        return glm::mix(Vec3(0.12f, 0.45f, 0.62f), Vec3(0.92f, 0.97f, 1.0f), foam);
      });
}

// A flat square of `size` units centred on the origin, facing +Y.
void AddGrid(MeshData& mesh, float size, int cells, Vec3 color) {
  // u along +X and v along +Z give the +Y normal.
  AddSurface(
      mesh, cells, cells, [size](float u, float v) { return Vec3((u - 0.5f) * size, 0.0f, (v - 0.5f) * size); },
      [color](Vec3, Vec3, float, float) { return color; });
}

void BuildCube(MeshData& mesh) {
  static constexpr std::array<Vec3, 6> kNormals = {
      {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
  for (const Vec3& n : kNormals) {
    const Vec3 a = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // Crossing in this order makes a x b equal n, so the corners below wind the same way round on
    // each face as seen from outside. For n = +X, a is +Y and b is +Z.
    const Vec3 b = glm::cross(n, a);
    // Four new vertices per face, 24 in all, since a cube corner needs a different normal on each
    // of its three faces.
    const uint32_t i = Index(mesh);
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      mesh.vertices.push_back({0.5f * (n + corner.x * a + corner.y * b), n, Vec3(1.0f)});
    }
    AddTriangle(mesh, i, i + 1, i + 2);
    AddTriangle(mesh, i, i + 2, i + 3);
  }
}

// These names must match the branches of BuildMesh; a new shape needs an entry in both.
constexpr std::array<std::string_view, 9> kNames = {"dolphin", "fish", "ball",   "swim_ring", "wave",
                                                     "water",   "sphere", "cube", "plane"};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const std::string_view> MeshNames() { return kNames; }

bool BuildMesh(std::string_view name, MeshData& out) {
  // Clears earlier contents before the name is looked up, so an unknown name returns false and
  // leaves `out` empty.
  out = MeshData{};
  if (name == "dolphin") {
    BuildDolphin(out);
  } else if (name == "fish") {
    BuildFish(out);
  } else if (name == "ball") {
    BuildBall(out);
  } else if (name == "swim_ring") {
    BuildSwimRing(out);
  } else if (name == "wave") {
    BuildWave(out);
  } else if (name == "water") {
    AddGrid(out, 10.0f, 80, Vec3(1.0f));  // fine enough for the vertex waves
  } else if (name == "sphere") {
    AddSphere(out, 0.5f, [](Vec3, Vec3, float, float) { return Vec3(1.0f); });
  } else if (name == "cube") {
    BuildCube(out);
  } else if (name == "plane") {
    AddGrid(out, 10.0f, 10, Vec3(1.0f));
  } else {
    return false;
  }
  // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh does
  // not reach it. Each branch that gets here has added vertices, so front() exists.
  out.bounds_min = out.bounds_max = out.vertices.front().position;
  for (const MeshVertex& v : out.vertices) {
    out.bounds_min = glm::min(out.bounds_min, v.position);
    out.bounds_max = glm::max(out.bounds_max, v.position);
  }
  return true;
}

}  // namespace lagoon
