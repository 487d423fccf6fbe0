// The audio module's component; its field list is beside its code, in audio.cpp.
#include "engine/audio/audio.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Register<AudioSource>();
}

}  // namespace lagoon
