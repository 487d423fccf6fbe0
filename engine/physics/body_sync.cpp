// Rigid bodies, scene -> Bullet -> scene: each body's compound of solid colliders, its kind,
// mass and constraints handed to Bullet before a step, and the step's result written back.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/scene/scene.h"

namespace lagoon {

using namespace physics_detail;

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kRotationNoise = 1e-6f;  // quaternion components closer than this are unchanged

// Largest component change between two rotations, whichever sign each is written with.
float RotationGap(const btQuaternion& a, const btQuaternion& b) {
  float same = 0.0f;
  float flipped = 0.0f;
  for (int i = 0; i < 4; ++i) {
    same = std::max(same, std::abs(a[i] - b[i]));
    flipped = std::max(flipped, std::abs(a[i] + b[i]));
  }
  return std::min(same, flipped);
}

}  // namespace

// [Scene -> Bullet] --------------------------------------------------------------------

bool PhysicsWorld::Impl::ChildrenMatch(const BodyEntry& entry) const {
  size_t index = 0;
  for (const ColliderEntry* c : entry.owner->colliders) {
    if (!c->takes_part || c->is_trigger) continue;
    if (index >= entry.children.size()) return false;
    const ChildKey& child = entry.children[index++];
    if (!(child.collider == c->id) || !(child.form == c->form) || child.offset != c->offset) return false;
  }
  return index == entry.children.size();
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& entry) {
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  entry.children.clear();
  for (const ColliderEntry* c : entry.owner->colliders) {
    if (!c->takes_part || c->is_trigger) continue;
    shapes.push_back(MakeShape(c->form));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset)), shapes.back().get());
    entry.children.push_back(ChildKey{c->id, c->form, c->offset});
  }
  entry.body->setCollisionShape(compound.get());
  entry.compound = std::move(compound);
  entry.child_shapes = std::move(shapes);
}

void PhysicsWorld::Impl::ApplyConstraints(BodyEntry& entry, RigidbodyConstraints constraints) {
  using C = RigidbodyConstraints;
  auto free = [constraints](C flag) { return HasAll(constraints, flag) ? 0.0f : 1.0f; };
  entry.linear_factor = btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ));
  entry.angular_factor = btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ));
  entry.body->setLinearFactor(entry.linear_factor);
  entry.body->setAngularFactor(entry.angular_factor);
  entry.constraints = constraints;
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& entry, Rigidbody& rb) {
  GameObject& owner = rb.Owner();
  const Vec3 position = owner.Position();
  Quat rotation = owner.Rotation();
  const bool active = rb.IsActiveAndEnabled() && !owner.DestroyPending() && Finite(position) && Finite(rotation);
  if (!active) {
    DetachBody(entry);
    return;
  }
  const float length = glm::length(rotation);
  rotation = length > 1e-6f ? rotation / length : Quat(1, 0, 0, 0);
  btRigidBody& body = *entry.body;

  // Bullet wants a body out of the world while its shape or its kind changes.
  const bool reshaped = !ChildrenMatch(entry);
  const bool kinematic = rb.is_kinematic;
  const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : 1.0f;
  const bool regroup = !(entry.in_world || entry.parked) || reshaped || kinematic != entry.kinematic;
  if (regroup) DetachBody(entry);
  if (reshaped) RebuildCompound(entry);
  entry.has_solids = !entry.children.empty();

  if (regroup || mass != entry.mass) {
    int flags = body.getCollisionFlags();
    if (kinematic) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      // Bullet would take a massless body for a static one and never move it.
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      if (entry.has_solids) entry.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    entry.kinematic = kinematic;
    entry.mass = mass;
  }

  const btTransform pose(ToBt(rotation), ToBt(position));
  if (kinematic) {
    body.setWorldTransform(pose);
    if (regroup) body.setInterpolationWorldTransform(pose);  // no leap from wherever it was
  } else if (!entry.written || position != entry.written_position || rotation != entry.written_rotation) {
    // Moved by code since the last step: teleport, keeping the velocity.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    entry.written_body_rotation = pose.getRotation();
  }

  if (regroup) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is ours to set per body
  body.setGravity(rb.use_gravity && !kinematic ? btVector3(0, kGravity, 0) : btVector3(0, 0, 0));
  if (entry.constraints != rb.Constraints()) ApplyConstraints(entry, rb.Constraints());

  if (!kinematic) {
    if (!entry.written || rb.Velocity() != entry.written_velocity) body.setLinearVelocity(ToBt(rb.Velocity()));
    // A frozen axis keeps no speed along it.
    body.setLinearVelocity(body.getLinearVelocity() * entry.linear_factor);
    body.setAngularVelocity(body.getAngularVelocity() * entry.angular_factor);
  }
  // A body that nothing can move this step (no solids to be pushed, no speed, no gravity)
  // waits outside Bullet's world, where a step costs it nothing: a floating crowd would
  // otherwise be walked by every stage of every step. Any other is kept awake every step,
  // since Bullet's own sleeping would miss code's moves.
  const bool at_rest = !kinematic && !entry.has_solids && body.getGravity().isZero() &&
                       body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero();
  if (at_rest && entry.in_world) {
    dynamics->removeRigidBody(&body);
    entry.in_world = false;
  }
  if (!at_rest && !entry.in_world) {
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (!entry.has_solids) {
      mask = 0;  // only triggers (or nothing): it falls, but nothing touches it
    } else if (kinematic) {
      group = btBroadphaseProxy::KinematicFilter;
      mask = btBroadphaseProxy::AllFilter ^ kFixedGroups;
    }
    dynamics->addRigidBody(&body, group, mask);
    entry.in_world = true;
  }
  entry.parked = at_rest;
  body.forceActivationState(DISABLE_DEACTIVATION);
  entry.before_step = body.getWorldTransform();
}

void PhysicsWorld::Impl::SyncBodies() {
  for (BodyEntry* entry : bodies.InOrder()) {
    // As with colliders: a body whose object is gone takes no part until Remove comes.
    if (Rigidbody* rb = entry->handle.Get()) {
      SyncBody(*entry, *rb);
    } else {
      DetachBody(*entry);
    }
  }
}

void PhysicsWorld::Impl::DetachBody(BodyEntry& entry) {
  if (entry.in_world) dynamics->removeRigidBody(entry.body.get());
  entry.in_world = false;
  entry.parked = false;
}

// [Bullet -> scene] --------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
  step_moved = false;
  for (BodyEntry* entry : bodies.InOrder()) {
    Rigidbody* rb = entry->handle.Get();
    if (rb == nullptr || !(entry->in_world || entry->parked)) continue;
    const btRigidBody& body = *entry->body;
    GameObject& owner = rb->Owner();
    if (!entry->kinematic) {
      const btTransform& pose = body.getWorldTransform();
      const Vec3 position = ToVec(pose.getOrigin());
      const Quat rotation = ToQuat(pose.getRotation());
      if (!Finite(position) || !Finite(rotation)) continue;
      // Only what the simulation changed: a frozen or resting body leaves its transform alone.
      // Bullet renormalises rotations every step, so tiny turns are let pass until they add up.
      if (!entry->written || !(pose.getOrigin() == entry->before_step.getOrigin())) {
        owner.SetPosition(position);
        step_moved = true;
      }
      const btQuaternion turned = pose.getRotation();
      if (!entry->written || RotationGap(turned, entry->written_body_rotation) > kRotationNoise) {
        owner.SetRotation(rotation);
        entry->written_body_rotation = turned;
        step_moved = true;
      }
    }
    entry->written_position = owner.Position();
    entry->written_rotation = owner.Rotation();
    // Bullet's own figure, as it is: the frozen axes already hold none.
    rb->velocity_ = ToVec(body.getLinearVelocity());
    entry->written_velocity = rb->velocity_;
    entry->written = true;
  }
}

}  // namespace lagoon
