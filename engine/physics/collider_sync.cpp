// Colliders, scene -> Bullet: what each collider's object looks like now, copied into the
// query world (every collider) and the dynamics world (solid ones without a rigid body).
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/scene.h"

namespace lagoon {

using namespace physics_detail;

namespace {

// Each pass reads a collider's object into its ColliderEntry, then brings Bullet in line with that
// entry, so the read has to come before both updates. Spheres are copied into the crowd, other
// shapes into the query world, and solids without an active body into the dynamics world as well.
// A shape is rebuilt only when its form differs from the last one built. SyncBodies makes its
// compounds from the same entries, so a full pass must run before it.
constexpr float kMinMeshScale = 1e-6f;  // flatter than this a mesh has no inside to hit

// [Query world filter groups] Pairs form only where a trigger entry could come of them:
// at least one trigger and at least one rigid body. The crowd's spheres keep the same rule.
enum QueryGroup : int {
  // One bit each, so masks can be or-ed together; 0 stays free to mean "not in the query world".
  kStaticSolid = 1,
  kStaticTrigger = 2,
  kBodySolid = 4,
  kBodyTrigger = 8,
};

int QueryGroupOf(bool on_body, bool is_trigger) {
  if (on_body) return is_trigger ? kBodyTrigger : kBodySolid;
  return is_trigger ? kStaticTrigger : kStaticSolid;
}

// Bullet's default filter wants each side's group in the other's mask, so the table must stay
// symmetric: a static solid accepts only kBodyTrigger (8), whose own mask includes 1.
int QueryMaskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kBodyTrigger;
    case kStaticTrigger:
      return kBodySolid | kBodyTrigger;
    case kBodySolid:
      return kStaticTrigger | kBodyTrigger;
    default:
      return kStaticSolid | kStaticTrigger | kBodySolid | kBodyTrigger;
  }
}

}  // namespace

ShapeForm PhysicsWorld::Impl::FormOf(ColliderEntry& entry, Collider& collider, Vec3 scale) {
  ShapeForm form;
  const Vec3 magnitude = glm::abs(scale);
  if (entry.declared == ShapeKind::Sphere) {
    const auto& sphere = static_cast<const SphereCollider&>(collider);
    form.kind = ShapeKind::Sphere;
    // The largest axis wins: radius 0.5 under scale (1, -3, 2) gives 1.5.
    form.dims = Vec3(std::abs(sphere.radius) * std::max({magnitude.x, magnitude.y, magnitude.z}), 0.0f, 0.0f);
  } else if (entry.declared == ShapeKind::Box) {
    const auto& box = static_cast<const BoxCollider&>(collider);
    form.kind = ShapeKind::Box;
    // The sign is dropped after multiplying, so a mirrored box keeps positive extents: size (1, 2,
    // 1) under scale (-2, 1, 4) gives (1, 1, 2).
    form.dims = glm::abs(box.size * scale) * 0.5f;
  } else if (entry.declared == ShapeKind::Mesh) {
    const auto* mesh = static_cast<const MeshCollider*>(&collider);
    form.mesh = meshes.Find(mesh->mesh);
    if (form.mesh == nullptr) {
      // This runs on every read, so the flag keeps one bad name from filling the log.
      if (!entry.warned) {
        entry.warned = true;
        scene->GetLog().Write("MeshCollider on \"" + collider.Owner().Path() + "\": no built-in mesh \"" +
                              mesh->mesh + "\"; it takes no part in physics");
      }
      return ShapeForm{};
    }
    if (std::min({magnitude.x, magnitude.y, magnitude.z}) < kMinMeshScale) return ShapeForm{};
    form.kind = ShapeKind::Mesh;
    form.dims = scale;
  }
  // Finite inputs can still overflow when multiplied, and radius or size may not be finite at all.
  if (!Finite(form.dims)) return ShapeForm{};
  return form;
}

// takes_part is cleared first, so every early return leaves the collider out. The other fields
// then keep their old values, so check takes_part before using them.
void PhysicsWorld::Impl::ReadCollider(ColliderEntry& entry, Collider& collider) {
  GameObject& owner = collider.Owner();
  entry.takes_part = false;
  if (!collider.IsActiveAndEnabled() || owner.DestroyPending()) return;
  const Vec3 scale = owner.LossyScale();
  const Vec3 position = owner.Position();
  Quat rotation = owner.Rotation();
  // Scaled but not rotated: the pose product below turns it, and a body's compound uses it as the
  // child's local offset. Center (1, 0, 0) under scale 2 gives (2, 0, 0).
  const Vec3 offset = collider.center * scale;
  if (!Finite(scale) || !Finite(position) || !Finite(rotation) || !Finite(offset)) return;
  const float length = glm::length(rotation);
  rotation = length > 1e-6f ? rotation / length : Quat(1, 0, 0, 0);
  const ShapeForm form = FormOf(entry, collider, scale);
  if (form.kind == ShapeKind::None) return;

  entry.takes_part = true;
  entry.form = form;
  entry.offset = offset;
  entry.pose = btTransform(ToBt(rotation), ToBt(position)) * btTransform(btQuaternion::getIdentity(), ToBt(offset));
  entry.is_trigger = collider.is_trigger;
  if (entry.components_seen != owner.Components().size()) {
    entry.body_component = owner.GetComponent<Rigidbody>();
    entry.components_seen = owner.Components().size();
  }
  const Rigidbody* rb = entry.body_component;
  // Worked out on every read, since disabling a body changes no component count; its solid
  // colliders then become static ones.
  entry.on_body = rb != nullptr && rb->IsActiveAndEnabled();
  const int layer = owner.Layer();
  // A layer outside 0 to 31 gets no bit, so no mask can match it, and the shift stays defined.
  // Layer 3 gives 8.
  entry.layer_bit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

// A sphere's query_object is kept shaped and placed but never added to the query world; its crowd
// slot stands in for it there.
void PhysicsWorld::Impl::UpdateCrowdSphere(ColliderEntry& entry) {
  SphereCrowd::Sphere& sphere = crowd.At(entry.crowd_slot);
  sphere.takes_part = entry.takes_part;
  if (!entry.takes_part) return;
  if (entry.query_shape == nullptr || !(entry.query_form == entry.form)) {
    entry.query_shape = MakeShape(entry.form);
    entry.query_form = entry.form;
    entry.query_object.setCollisionShape(entry.query_shape.get());
  }
  entry.query_object.setWorldTransform(entry.pose);
  const btVector3& centre = entry.pose.getOrigin();
  sphere.x = centre.x();
  sphere.y = centre.y();
  sphere.z = centre.z();
  sphere.radius = entry.form.dims.x;
  sphere.layer_bit = entry.layer_bit;
  sphere.is_trigger = entry.is_trigger;
  sphere.on_body = entry.on_body;
}

void PhysicsWorld::Impl::UpdateQueryObject(ColliderEntry& entry) {
  if (entry.crowd_slot != SphereCrowd::kNoSlot) {
    UpdateCrowdSphere(entry);
    return;
  }
  const int group = entry.takes_part ? QueryGroupOf(entry.on_body, entry.is_trigger) : 0;
  if (group == 0) {
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    entry.query_group = 0;
    return;
  }
  if (entry.query_shape == nullptr || !(entry.query_form == entry.form)) {
    // The object must leave the world before its shape is replaced, because the assignment below
    // destroys the shape it still points to. Group 0 then makes the last block add it again.
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    entry.query_group = 0;
    entry.query_shape = MakeShape(entry.form);
    entry.query_form = entry.form;
    entry.query_object.setCollisionShape(entry.query_shape.get());
  }
  entry.query_object.setWorldTransform(entry.pose);
  // Bullet takes group and mask when an object is added, so a collider that turns trigger or gains
  // a body has to be removed and added anew.
  if (entry.query_group != group) {
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    query->addCollisionObject(&entry.query_object, group, QueryMaskOf(group));
    entry.query_group = group;
  }
}

void PhysicsWorld::Impl::UpdateStaticObject(ColliderEntry& entry) {
  // Solids on an active body are already in its compound; a static copy here would collide with
  // that same body.
  const bool wanted = entry.takes_part && !entry.on_body && !entry.is_trigger;
  if (!wanted) {
    if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
    entry.static_in_world = false;
    return;
  }
  if (entry.static_shape == nullptr || !(entry.static_form == entry.form)) {
    if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
    entry.static_in_world = false;
    entry.static_shape = MakeShape(entry.form);
    entry.static_form = entry.form;
    entry.static_object.setCollisionShape(entry.static_shape.get());
  }
  entry.static_object.setWorldTransform(entry.pose);
  if (!entry.static_in_world) {
    dynamics->addCollisionObject(&entry.static_object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ kFixedGroups);
    entry.static_in_world = true;
  }
}

void PhysicsWorld::Impl::SyncColliders(ColliderSync scope) {
  for (ColliderEntry* entry : colliders.InOrder()) {
    // A collider always leaves through Remove; until it has, a gone object just takes no part.
    if (Collider* collider = entry->handle.Get()) {
      // Between the reads of one step only the step writes, and only transforms.
      if (scope == ColliderSync::MovedByStep && collider->Owner().TransformUnchangedSince(entry->read_at)) continue;
      // Stamped in both scopes: the full pass leaves the mark that the MovedByStep pass compares
      // against.
      entry->read_at = collider->Owner().TransformStamp();
      ReadCollider(*entry, *collider);
    } else {
      entry->takes_part = false;
    }
    UpdateQueryObject(*entry);
    // After a step, moved statics can wait, since the next FixedStep starts with a full pass
    // before simulating; one that dropped out is removed at once.
    if (scope == ColliderSync::Everything || !entry->takes_part) UpdateStaticObject(*entry);
  }
}

// Must run before the entry is destroyed, as Bullet holds pointers to its objects. It doesn't
// touch the scene, which may already be gone when ~Impl calls it, and leaves the crowd slot to
// Remove.
void PhysicsWorld::Impl::DetachCollider(ColliderEntry& entry) {
  if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
  entry.query_group = 0;
  if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
  entry.static_in_world = false;
}

}  // namespace lagoon
