// Bullet shape building: the built-in triangle meshes, and the form a collider takes in
// Bullet (kind and scaled size), from which its shape is made.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <btBulletCollisionCommon.h>

#include "engine/base/vec.h"

namespace lagoon::physics_detail {

// Two triangles each, wound so that (b - a) x (c - a) is the side the mesh faces.
struct MeshAsset {
  std::string_view name;
  std::array<Vec3, 6> triangles{};
  std::unique_ptr<btTriangleMesh> data;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // after `data`: it reads from it
};

// "Plane" (10 x 10 in X-Z at y = 0, facing +Y) and "Quad" (1 x 1 in X-Y at z = 0, facing -Z).
class BuiltInMeshes {
 public:
  BuiltInMeshes();
  BuiltInMeshes(const BuiltInMeshes&) = delete;  // forms point at the meshes: they stay put
  BuiltInMeshes& operator=(const BuiltInMeshes&) = delete;
  const MeshAsset* Find(std::string_view name) const;  // nullptr: no such mesh

 private:
  std::array<MeshAsset, 2> meshes_;
};

enum class ShapeKind { None, Sphere, Box, Mesh };

// A shape as Bullet sees it, world scale applied; equal forms need no rebuild.
struct ShapeForm {
  ShapeKind kind = ShapeKind::None;
  Vec3 dims{0.0f};  // sphere: radius in x; box: half extents; mesh: scale
  const MeshAsset* mesh = nullptr;
  bool operator==(const ShapeForm&) const = default;
};

std::unique_ptr<btCollisionShape> MakeShape(const ShapeForm& form);  // nullptr for ShapeKind::None

}  // namespace lagoon::physics_detail
