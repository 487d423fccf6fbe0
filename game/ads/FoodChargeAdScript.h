// FoodChargeAdScript: the offer to refill the food meter for a rewarded video.
#pragma once

#include "engine/scene/component.h"

namespace lagoon {

class FoodChargeAdScript : public Component {
  LAGOON_COMPONENT(FoodChargeAdScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void ReadyAd();                      // opens the offer
  void PushFoodChargeAdCloseButton();  // closes it

  bool open = false;
};

}  // namespace lagoon
