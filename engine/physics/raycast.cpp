// Ray casts: the nearest collider along a ray on the asked layers, answered by the query world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/scene.h"

namespace lagoon {

using namespace physics_detail;

namespace {

constexpr float kLongRay = 1e5f;  // stands in for an unlimited ray

// The nearest hit among colliders on the asked layers.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layer_mask(mask) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;  // meshes are hit from the side they face
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderEntry* entry = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (entry == nullptr) return false;
    return layer_mask == PhysicsWorld::kAllLayers || (entry->layer_bit & layer_mask) != 0;
  }
  uint32_t layer_mask;
};

}  // namespace

void PhysicsWorld::Impl::RayTestCrowd(const btVector3& from, const btVector3& to, uint32_t layer_mask,
                                      btCollisionWorld::RayResultCallback& callback) const {
  // The spheres are not in the query world: each one the ray's line passes within reach of is
  // tried with the test the world would use, so the nearest of both is the hit.
  const btTransform from_pose(btQuaternion::getIdentity(), from);
  const btTransform to_pose(btQuaternion::getIdentity(), to);
  const btVector3 line = to - from;
  const btScalar line_length2 = line.length2();
  for (uint32_t slot = 0; slot < crowd.SlotCount(); ++slot) {
    const SphereCrowd::Sphere& sphere = crowd.At(slot);
    if (!sphere.takes_part) continue;
    if (layer_mask != PhysicsWorld::kAllLayers && (sphere.layer_bit & layer_mask) == 0) continue;
    const btVector3 centre(sphere.x, sphere.y, sphere.z);
    // Nearest point of the segment to the centre; a generous reach, as Bullet's own shapes
    // carry a margin and the world's boxes a threshold.
    const btScalar along = line_length2 > 0.0f ? btClamped((centre - from).dot(line) / line_length2, 0.0f, 1.0f) : 0.0f;
    const btScalar reach = sphere.radius * 1.01f + 0.05f;
    if ((from + line * along - centre).length2() > reach * reach) continue;
    const ColliderEntry* entry = colliders.Find(sphere.id);
    if (entry == nullptr || entry->query_shape == nullptr) continue;
    btCollisionWorld::rayTestSingle(from_pose, to_pose, const_cast<btCollisionObject*>(&entry->query_object),
                                    entry->query_shape.get(), entry->query_object.getWorldTransform(), callback);
  }
}

bool PhysicsWorld::Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& out) const {
  out = RaycastHit{};
  if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(max_distance) || max_distance <= 0.0f) {
    return false;
  }
  const float length = glm::length(ray.direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vec3 direction = ray.direction / length;
  const float reach = std::min(max_distance, kLongRay);

  // Code may have moved things since the last step; rays see the scene as it is now.
  impl_->SyncColliders(ColliderSync::QueryWorld);
  impl_->query->updateAabbs();

  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * reach);
  LayerRayCallback callback(from, to, layer_mask);
  impl_->query->rayTest(from, to, callback);
  impl_->RayTestCrowd(from, to, layer_mask, callback);
  if (!callback.hasHit()) return false;
  const ColliderEntry* entry = EntryOf(callback.m_collisionObject);
  Collider* collider = entry != nullptr ? entry->handle.Get() : nullptr;
  if (collider == nullptr) return false;
  out.collider = collider;
  out.object = &collider->Owner();
  out.point = ToVec(callback.m_hitPointWorld);
  const Vec3 normal = ToVec(callback.m_hitNormalWorld);
  const float normal_length = glm::length(normal);
  out.normal = normal_length > 1e-12f ? normal / normal_length : Vec3(0.0f);
  out.distance = callback.m_closestHitFraction * reach;
  return true;
}

}  // namespace lagoon
