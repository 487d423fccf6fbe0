// The physics module's components as scene data sees them: their field lists and their
// registration with the component registry.
#include "engine/physics/physics.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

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

// [Registration] -----------------------------------------------------------------------

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<SphereCollider>();
  registry.Register<BoxCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>().Operation("SetConstraints", &Rigidbody::SetConstraints);
}

}  // namespace lagoon
