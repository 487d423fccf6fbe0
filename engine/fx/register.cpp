// The effects module's component; its field list is beside it, in particle_system.h.
#include "engine/fx/particle_system.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterFxComponents(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>();
}

}  // namespace lagoon
