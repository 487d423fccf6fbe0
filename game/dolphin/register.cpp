// The dolphin's components, in the order they are registered; each class lists its fields (and
// operations, in its RegisterType) beside its code.
#include "engine/scene/component_registry.h"
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinScript.h"
#include "game/dolphin/DolphinWaveRide.h"
#include "game/game_components.h"

namespace lagoon {

void RegisterGameDolphinComponents(ComponentRegistry& registry) {
  DolphinScript::RegisterType(registry);
  registry.Register<DolphinLook>();
  registry.Register<DolphinWaveRide>();
}

}  // namespace lagoon
