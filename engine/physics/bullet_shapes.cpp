// Bullet shape building: the built-in meshes and a collider's shape from its form.
#include "engine/physics/bullet_shapes.h"

#include "engine/physics/bullet_math.h"

namespace lagoon::physics_detail {

namespace {

// Builds two fixed meshes once and makes a new Bullet shape from a collider's form on request.
// Sphere and box shapes stand alone, but a mesh shape wraps the shared one built here and adds its
// own scale, so BuiltInMeshes must outlive it.
void BuildMesh(MeshAsset& mesh, std::string_view name, const std::array<Vec3, 6>& triangles) {
  mesh.name = name;
  mesh.triangles = triangles;
  mesh.data = std::make_unique<btTriangleMesh>();
  for (size_t t = 0; t < triangles.size(); t += 3) {
    mesh.data->addTriangle(ToBt(triangles[t]), ToBt(triangles[t + 1]), ToBt(triangles[t + 2]));
  }
  // The constructor builds its tree from the triangles present now, so they have to be added
  // first.
  mesh.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.data.get(), true);
}

}  // namespace

// Winding check for Plane: (0, 0, 10) x (10, 0, 10) = (0, 100, 0), which is +Y.
BuiltInMeshes::BuiltInMeshes() {
  BuildMesh(meshes_[0], "Plane",
            {Vec3(-5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(-5, 0, -5), Vec3(5, 0, 5), Vec3(5, 0, -5)});
  BuildMesh(meshes_[1], "Quad",
            {Vec3(-0.5f, -0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, -0.5f, 0),
             Vec3(0.5f, 0.5f, 0), Vec3(0.5f, -0.5f, 0)});
}

const MeshAsset* BuiltInMeshes::Find(std::string_view name) const {
  for (const MeshAsset& mesh : meshes_) {
    if (mesh.name == name) return &mesh;
  }
  return nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeForm& form) {
  switch (form.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(form.dims.x);
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(ToBt(form.dims));
    case ShapeKind::Mesh:
      // Needs a non-null form.mesh.
      return std::make_unique<btScaledBvhTriangleMeshShape>(form.mesh->shape.get(), ToBt(form.dims));
    case ShapeKind::None:
      break;
  }
  return nullptr;
}

}  // namespace lagoon::physics_detail
