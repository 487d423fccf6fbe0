// The effects module's component and its field list.
#include "engine/fx/particle_system.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

void RegisterFxComponents(ComponentRegistry& registry) { registry.Register<ParticleSystem>(); }

void ParticleSystem::DescribeFields(FieldVisitor& fields) {
  fields.Bool("play_on_awake", play_on_awake, FieldKind::Setting);
  fields.Bool("playing", playing_, FieldKind::State);
}

}  // namespace lagoon
