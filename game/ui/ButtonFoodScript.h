// ButtonFoodScript: the food command; its time ring shows the food meter and the button is
// off while the meter holds less than one fish.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Button;
class CommandScript;
class FoodChargeAdScript;
class Image;
class ManagerScript;

class ButtonFoodScript : public Component {
  LAGOON_COMPONENT(ButtonFoodScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Start() override;

  void ClickButtonFood();
  void TimeRingUpdate();

  Handle<ManagerScript> ms;
  Handle<Button> ButtonFood;
  Handle<Image> TimeRingImg;
  Handle<FoodChargeAdScript> FoodChargeAd;
  Handle<CommandScript> commandsc;
};

}  // namespace lagoon
