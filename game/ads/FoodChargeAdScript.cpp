// FoodChargeAdScript: the food refill offer's window.
#include "game/ads/FoodChargeAdScript.h"


namespace lagoon {

// The panel and its rewarded video arrive with the ad placements.
void FoodChargeAdScript::ReadyAd() { open = true; }
void FoodChargeAdScript::PushFoodChargeAdCloseButton() { open = false; }

}  // namespace lagoon
