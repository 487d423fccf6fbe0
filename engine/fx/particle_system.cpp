/*
 * Declares the particle effect's autoplay setting and its current playing state to field visitors.
 */
#include "engine/fx/particle_system.h"

#include "engine/scene/fields.h"

namespace lagoon {

void ParticleSystem::DescribeFields(FieldVisitor& fields) {
  fields.Bool("play_on_awake", play_on_awake, FieldKind::Setting);
  fields.Bool("playing", playing_, FieldKind::State);
}

}  // namespace lagoon
