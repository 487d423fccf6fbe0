// The ad placements' components, in the order they are registered; each class lists its fields
// (and operations, in its RegisterType) beside its code.
#include "engine/scene/component_registry.h"
#include "game/ads/AdBanner.h"
#include "game/ads/AdInterstitial.h"
#include "game/ads/AdReward.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/game_components.h"

namespace lagoon {

void RegisterGameAdsComponents(ComponentRegistry& registry) {
  AdBanner::RegisterType(registry);
  AdInterstitial::RegisterType(registry);
  AdReward::RegisterType(registry);
  FoodChargeAdScript::RegisterType(registry);
}

}  // namespace lagoon
