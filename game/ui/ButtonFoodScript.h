// ButtonFoodScript: the food command; its time ring shows the food meter and the button is
// off while the meter holds less than one fish. While it is off for want of food it shows the
// time to the next fish, and a press on it opens the refill offer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class Button;
class CommandScript;
class ComponentRegistry;
class FoodChargeAdScript;
class GameObject;
class Image;
class ManagerScript;
class Text;

class ButtonFoodScript : public Component {
  LAGOON_COMPONENT(ButtonFoodScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;

  void ClickButtonFood();
  // A press on the food button while the meter holds less than a fish.
  void ClickButtonFoodEmpty();
  void TimeRingUpdate();

  // Whole seconds, rounded up, until the refill ticks take `meter` to one fish or more.
  static int32_t SecondsToNextFish(float meter);
  // "1:24": minutes and two-digit seconds.
  static std::string CountdownText(int32_t seconds);

  Handle<ManagerScript> ms;
  Handle<Button> ButtonFood;
  Handle<Image> TimeRingImg;
  Handle<FoodChargeAdScript> FoodChargeAd;
  Handle<CommandScript> commandsc;
  Handle<GameObject> EmptyPress;  // over the button, catching presses while the meter is short
  Handle<GameObject> Countdown;   // the time to the next fish, shown while the meter is short
  Handle<Text> CountdownTime;     // its "1:24"
};

}  // namespace lagoon
