// The physics module's components, in the order they are registered; each class lists its
// fields (and operations, in its RegisterType) beside its code.
#include "engine/physics/physics.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<SphereCollider>();
  registry.Register<BoxCollider>();
  registry.Register<MeshCollider>();
  Rigidbody::RegisterType(registry);
}

}  // namespace lagoon
