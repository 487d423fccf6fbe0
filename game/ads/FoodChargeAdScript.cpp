#include "game/ads/FoodChargeAdScript.h"

#include "engine/scene/fields.h"

namespace lagoon {

void FoodChargeAdScript::DescribeFields(FieldVisitor& fields) { fields.Bool("open", open, FieldKind::State); }

// The panel and its rewarded video arrive with the ad placements.
void FoodChargeAdScript::ReadyAd() { open = true; }
void FoodChargeAdScript::PushFoodChargeAdCloseButton() { open = false; }

}  // namespace lagoon
