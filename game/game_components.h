// Registers every component of the game, with the operations scene controls and scenario
// scripts may call.
#pragma once

#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterGameComponents(ComponentRegistry& registry);
void RegisterWaterComponents(ComponentRegistry& registry);  // game/water

}  // namespace lagoon
