// Exact touch tests for the pairs a crowd makes: sphere against sphere, and sphere against a
// flat built-in mesh (the water). They answer as Bullet's contact tests do (touching at a
// distance of at most the radius) but build no contact manifold, so each costs a few dozen
// multiplications.
#pragma once

#include <btBulletCollisionCommon.h>

#include "engine/base/vec.h"
#include "engine/physics/bullet_shapes.h"

namespace lagoon::physics_detail {

// Whether the spheres at `a` and `b` with radii `radius_a` and `radius_b` touch or overlap.
bool SpheresTouch(const btVector3& a, btScalar radius_a, const btVector3& b, btScalar radius_b);

// Whether the sphere at `center` touches `mesh` scaled by `scale` and placed at `mesh_pose`.
bool SphereTouchesFlatMesh(const btVector3& center, btScalar radius, const btTransform& mesh_pose,
                           const MeshAsset& mesh, Vec3 scale);

}  // namespace lagoon::physics_detail
