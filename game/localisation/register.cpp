// The localisation component; its field list and operations are in LocalizeScript.cpp.
#include "engine/scene/component_registry.h"
#include "game/game_components.h"
#include "game/localisation/LocalizeScript.h"

namespace lagoon {

void RegisterGameLocalisationComponents(ComponentRegistry& registry) {
  LocalizeScript::RegisterType(registry);
}

}  // namespace lagoon
