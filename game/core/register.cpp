// The game core's component, the manager; its field list and operations are in
// ManagerScript.cpp.
#include "engine/scene/component_registry.h"
#include "game/core/ManagerScript.h"
#include "game/game_components.h"

namespace lagoon {

void RegisterGameCoreComponents(ComponentRegistry& registry) {
  ManagerScript::RegisterType(registry);
}

}  // namespace lagoon
