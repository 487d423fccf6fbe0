// The physics components: their fields, how they join and leave the scene's PhysicsWorld,
// and their registration with the component registry.
#include "engine/physics/physics.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Frozen axes must not keep a speed along them, or they would drift once unfrozen.
Vec3 WithoutFrozenAxes(Vec3 velocity, int32_t constraints) {
  if ((constraints & kFreezePositionX) != 0) velocity.x = 0.0f;
  if ((constraints & kFreezePositionY) != 0) velocity.y = 0.0f;
  if ((constraints & kFreezePositionZ) != 0) velocity.z = 0.0f;
  return velocity;
}

}  // namespace

// [Colliders] --------------------------------------------------------------------------

void Collider::Awake() {
  // Tests of the scene alone run without physics: then there is nothing to join.
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Add(*this);
}

void Collider::OnDestroy() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Remove(*this);
}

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

// [Rigidbody] --------------------------------------------------------------------------

void Rigidbody::DescribeFields(FieldVisitor& fields) {
  fields.Float("mass", mass, FieldKind::Setting);
  fields.Bool("use_gravity", use_gravity, FieldKind::Setting);
  fields.Bool("is_kinematic", is_kinematic, FieldKind::Setting);
  fields.Int("constraints", constraints, FieldKind::Setting);
  fields.Vector3("velocity", velocity, FieldKind::State);
}

void Rigidbody::Awake() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Add(*this);
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* physics = GetScene().GetServices().physics) physics->Remove(*this);
}

void Rigidbody::SetConstraints(int32_t value) {
  constraints = value;
  velocity = WithoutFrozenAxes(velocity, constraints);
}

void Rigidbody::SetVelocity(Vec3 v) { velocity = WithoutFrozenAxes(v, constraints); }

// [Registration] -----------------------------------------------------------------------

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<SphereCollider>();
  registry.Register<BoxCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>().Operation("SetConstraints", &Rigidbody::SetConstraints);
}

}  // namespace lagoon
