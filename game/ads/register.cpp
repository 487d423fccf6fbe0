// The ad placements' components, with their field lists and the operations the game and
// scenario scripts may call.
#include "engine/scene/fields.h"
#include "game/ads/AdBanner.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/game_components.h"

namespace lagoon {

void AdBanner::DescribeFields(FieldVisitor& fields) {
  fields.Bool("show", show, FieldKind::State);
  fields.Bool("loaded", loaded, FieldKind::State);
}

void FoodChargeAdScript::DescribeFields(FieldVisitor& fields) { fields.Bool("open", open, FieldKind::State); }

void RegisterGameAdsComponents(ComponentRegistry& registry) {
  registry.Register<AdBanner>().Operation("Show", &AdBanner::Show);
  registry.Register<FoodChargeAdScript>()
      .Operation("ReadyAd", &FoodChargeAdScript::ReadyAd)
      .Operation("PushFoodChargeAdCloseButton", &FoodChargeAdScript::PushFoodChargeAdCloseButton);
}

}  // namespace lagoon
