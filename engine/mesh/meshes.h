// Procedural meshes: the vertex data the renderer uploads and the building blocks that make
// shapes in code (parametric surfaces, lathed bodies, thin plates, spheres, grids, boxes), so
// a game needs no model files. Local axes: +X right, +Y up, +Z forward (a mesh's front end).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/base/vec.h"

namespace lagoon {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec3 color{1.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles
  Vec3 bounds_min{0.0f};
  Vec3 bounds_max{0.0f};
};

// A point of a parametric surface, u and v in [0, 1].
using SurfacePoint = std::function<Vec3(float u, float v)>;
// The colour of a surface vertex, from where it is, which way it faces and its parameters.
using SurfaceColor = std::function<Vec3(Vec3 position, Vec3 normal, float u, float v)>;

// One triangle of vertices already in `mesh`.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c);

// A grid of (columns + 1) x (rows + 1) vertices from `point(u, v)`. Normals come from the
// surface's own tangents, so any shape the callback makes is lit.
void AddSurface(MeshData& mesh, int columns, int rows, const SurfacePoint& point, const SurfaceColor& color);

// A thin flat plate: the triangle (a, b, tip) with a little thickness along `side`,
// flat-shaded so its edges read clearly.
void AddThinTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 tip, Vec3 side, Vec3 color);

// A smooth profile through (z, value) points, z ascending: a cubic Hermite curve whose slopes
// come from the neighbouring points, so a body has no creases or flat spots. Never negative.
float Profile(std::span<const Vec2> points, float z);

// A body turned around the Z axis from z_back to z_front: elliptical sections whose width is
// the profile's radius and whose height is that times `height_ratio`, shaded from
// `bottom_color` underneath to `top_color` on top.
void AddLathe(MeshData& mesh, float z_back, float z_front, std::span<const Vec2> radius, float height_ratio,
              Vec3 top_color, Vec3 bottom_color);

// A UV sphere around the origin.
void AddSphere(MeshData& mesh, float radius, const SurfaceColor& color);

// A flat square of `size` units centred on the origin, facing +Y, of cells x cells quads.
void AddGrid(MeshData& mesh, float size, int cells, Vec3 color);

// A white cube of side 1 centred on the origin, flat-shaded.
void AddCube(MeshData& mesh);

// Sets the bounds to the box around the vertices (zero when there are none).
void ComputeBounds(MeshData& mesh);

}  // namespace lagoon
