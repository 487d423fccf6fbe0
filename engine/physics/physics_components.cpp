// The physics components: their field lists, how colliders and rigid bodies join and leave
// the scene's PhysicsWorld, and the setters that keep a body's velocity off its frozen axes.
#include "engine/physics/physics.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Frozen axes must not keep a speed along them, or they would drift once unfrozen.
Vec3 WithoutFrozenAxes(Vec3 velocity, RigidbodyConstraints constraints) {
  if (HasAll(constraints, RigidbodyConstraints::FreezePositionX)) velocity.x = 0.0f;
  if (HasAll(constraints, RigidbodyConstraints::FreezePositionY)) velocity.y = 0.0f;
  if (HasAll(constraints, RigidbodyConstraints::FreezePositionZ)) velocity.z = 0.0f;
  return velocity;
}

}  // namespace

// [Field lists] ------------------------------------------------------------------------

void Collider::DescribeCommon(FieldVisitor& fields) {
  fields.Bool("is_trigger", is_trigger, FieldKind::Setting);
  fields.Vector3("center", center, FieldKind::Setting);
}

void SphereCollider::DescribeFields(FieldVisitor& fields) {
  DescribeCommon(fields);
  fields.Float("radius", radius, FieldKind::Setting);
}

void BoxCollider::DescribeFields(FieldVisitor& fields) {
  DescribeCommon(fields);
  fields.Vector3("size", size, FieldKind::Setting);
}

void MeshCollider::DescribeFields(FieldVisitor& fields) {
  DescribeCommon(fields);
  fields.String("mesh", mesh, FieldKind::Setting);
}

void Rigidbody::DescribeFields(FieldVisitor& fields) {
  fields.Float("mass", mass, FieldKind::Setting);
  fields.Bool("use_gravity", use_gravity, FieldKind::Setting);
  fields.Bool("is_kinematic", is_kinematic, FieldKind::Setting);
  // The flag set's bits, as scene files write them.
  EnumField(fields, "constraints", constraints_, FieldKind::Setting);
  fields.Vector3("velocity", velocity_, FieldKind::State);
}

void Rigidbody::RegisterType(ComponentRegistry& registry) {
  registry.Register<Rigidbody>().Operation("SetConstraints", &Rigidbody::SetConstraints);
}

// [Colliders] --------------------------------------------------------------------------

void Collider::Awake() {
  // Tests of the scene alone run without physics: then there is nothing to join.
  if (PhysicsWorld* physics = GetScene().GetServices().physics) world_id_ = physics->Add(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Remove(world_id_);
  world_id_ = ColliderId{};
}

// [Rigidbody] --------------------------------------------------------------------------

void Rigidbody::Awake() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) world_id_ = physics->Add(*this);
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Remove(world_id_);
  world_id_ = BodyId{};
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  velocity_ = WithoutFrozenAxes(velocity_, constraints_);
}

void Rigidbody::SetVelocity(Vec3 v) { velocity_ = WithoutFrozenAxes(v, constraints_); }

}  // namespace lagoon
