// Exact touch tests for spheres against boxes and against the flat built-in meshes.
#include "engine/physics/touch_tests.h"

#include "engine/physics/bullet_math.h"

namespace lagoon::physics_detail {

namespace {

// The point of triangle abc nearest to p, by the region of the triangle's plane p falls in.
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a;
  const btVector3 ac = c - a;
  const btVector3 ap = p - a;
  const btScalar d1 = ab.dot(ap);
  const btScalar d2 = ac.dot(ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp);
  const btScalar d4 = ac.dot(bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp);
  const btScalar d6 = ac.dot(cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  const btScalar inside = 1.0f / (va + vb + vc);
  return a + ab * (vb * inside) + ac * (vc * inside);
}

}  // namespace

bool SphereTouchesBox(const btVector3& center, btScalar radius, const btTransform& box_pose, const btVector3& core,
                      btScalar margin) {
  // In the box's own frame: the core's nearest point is the centre clamped into it.
  const btVector3 local = box_pose.invXform(center);
  const btVector3 nearest(btClamped(local.x(), -core.x(), core.x()), btClamped(local.y(), -core.y(), core.y()),
                          btClamped(local.z(), -core.z(), core.z()));
  const btScalar reach = radius + margin;
  return reach >= 0.0f && (local - nearest).length2() <= reach * reach;
}

bool SphereTouchesFlatMesh(const btVector3& center, btScalar radius, const btTransform& mesh_pose,
                           const MeshAsset& mesh, Vec3 scale) {
  return PlacedFlatMesh(mesh_pose, mesh, scale).Touches(center, radius);
}

PlacedFlatMesh::PlacedFlatMesh(const btTransform& mesh_pose, const MeshAsset& mesh, Vec3 scale) : pose_(mesh_pose) {
  // In the mesh's own frame, where its triangles are: the scale goes onto their corners.
  for (size_t i = 0; i < corners_.size(); ++i) corners_[i] = ToBt(mesh.triangles[i] * scale);
  for (size_t t = 0; t < has_face_.size(); ++t) {
    const btVector3& a = corners_[3 * t];
    has_face_[t] = !((corners_[3 * t + 1] - a).cross(corners_[3 * t + 2] - a).length2() < SIMD_EPSILON * SIMD_EPSILON);
  }
}

bool PlacedFlatMesh::Touches(const btVector3& center, btScalar radius) const {
  const btVector3 local = pose_.invXform(center);
  for (size_t t = 0; t < has_face_.size(); ++t) {
    if (!has_face_[t]) continue;  // no face to touch
    const btVector3& a = corners_[3 * t];
    if ((local - NearestOnTriangle(local, a, corners_[3 * t + 1], corners_[3 * t + 2])).length() - radius <= 0.0f) {
      return true;
    }
  }
  return false;
}

}  // namespace lagoon::physics_detail
