// Every component type the engine provides, module by module.
#include "engine/register.h"

#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterAnimComponents(registry);
  RegisterAudioComponents(registry);
  RegisterFxComponents(registry);
  RegisterInputComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace lagoon
