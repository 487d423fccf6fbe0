// The audio module's component and its field list.
#include "engine/audio/audio.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

// Registers AudioSource and describes its fields, four as settings and the playing flag as runtime
// state. The members are handed over directly, not through SetMute or Play, so no backend call is
// made here.
void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

void AudioSource::DescribeFields(FieldVisitor& fields) {
  fields.String("clip", clip, FieldKind::Setting);
  fields.Bool("loop", loop, FieldKind::Setting);
  fields.Bool("play_on_awake", play_on_awake, FieldKind::Setting);
  fields.Bool("mute", mute, FieldKind::Setting);
  fields.Bool("playing", playing_, FieldKind::State);
}

}  // namespace lagoon
