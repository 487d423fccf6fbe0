// Registers every component of the game, with the operations scene controls and scenario
// scripts may call.
#pragma once

#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterGameComponents(ComponentRegistry& registry);

// Each folder's own components, listed in its register.cpp; each class keeps its field list
// and operations beside its code.
void RegisterGameCoreComponents(ComponentRegistry& registry);     // game/core
void RegisterGameDolphinComponents(ComponentRegistry& registry);  // game/dolphin
void RegisterGameWaterComponents(ComponentRegistry& registry);    // game/water
void RegisterGameUiComponents(ComponentRegistry& registry);       // game/ui
void RegisterGameAdsComponents(ComponentRegistry& registry);      // game/ads
void RegisterGameUtilComponents(ComponentRegistry& registry);     // game/util
void RegisterGameLocalisationComponents(ComponentRegistry& registry);  // game/localisation

}  // namespace lagoon
