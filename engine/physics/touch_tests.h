// Touch tests: Bullet's contact test asked only yes or no, and exact tests for the pairs a
// crowd makes, sphere against sphere, against a box (the dolphin) and against a flat built-in
// mesh (the water).
// Those answer as Bullet's contact test does (touching at a distance of at most the radius)
// but build no contact manifold, so each costs a few dozen multiplications.
#pragma once

#include <array>

#include <btBulletCollisionCommon.h>

#include "engine/base/vec.h"
#include "engine/physics/bullet_shapes.h"

namespace lagoon::physics_detail {

// Bullet's contact test, asked only whether two shapes touch or overlap at all.
struct TouchCallback final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

// Whether the spheres at `a` and `b` with radii `radius_a` and `radius_b` touch or overlap.
// Here, and by squares, as a crowd asks it for every pair that touches.
inline bool SpheresTouch(const btVector3& a, btScalar radius_a, const btVector3& b, btScalar radius_b) {
  const btScalar reach = radius_a + radius_b;
  return reach >= 0.0f && (a - b).length2() <= reach * reach;
}

// Whether the sphere at `center` touches a box placed at `box_pose` as Bullet shapes one: a core
// of half extents `core`, grown by `margin` all round, so its edges and corners are rounded.
bool SphereTouchesBox(const btVector3& center, btScalar radius, const btTransform& box_pose, const btVector3& core,
                      btScalar margin);

// Whether the sphere at `center` touches `mesh` scaled by `scale` and placed at `mesh_pose`.
bool SphereTouchesFlatMesh(const btVector3& center, btScalar radius, const btTransform& mesh_pose,
                           const MeshAsset& mesh, Vec3 scale);

// The same test with the scaled triangles made once, for many spheres against one mesh (a
// crowd on the water).
class PlacedFlatMesh {
 public:
  PlacedFlatMesh(const btTransform& mesh_pose, const MeshAsset& mesh, Vec3 scale);
  bool Touches(const btVector3& center, btScalar radius) const;

 private:
  btTransform pose_;
  std::array<btVector3, 6> corners_;  // in the mesh's own frame, scaled
  std::array<bool, 2> has_face_{};
};

}  // namespace lagoon::physics_detail
