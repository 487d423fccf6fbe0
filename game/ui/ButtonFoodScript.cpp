// ButtonFoodScript: the food command, its refill time ring and, while the meter is short,
// the countdown to the next fish and the way to the refill offer.
#include "game/ui/ButtonFoodScript.h"

#include <cstdio>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/ui/CommandScript.h"

namespace lagoon {

namespace {
constexpr int32_t kFoodHighlightSize = 304;
// More ticks than an empty meter needs to reach a fish; a bound on the count, nothing more.
constexpr int32_t kMostTicks = 1000;
}  // namespace

void ButtonFoodScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonFood", ButtonFood);
  ReferenceField(fields, "TimeRingImg", TimeRingImg);
  ReferenceField(fields, "FoodChargeAd", FoodChargeAd);
  ReferenceField(fields, "commandsc", commandsc);
  ReferenceField(fields, "EmptyPress", EmptyPress);
  ReferenceField(fields, "Countdown", Countdown);
  ReferenceField(fields, "CountdownTime", CountdownTime);
}

void ButtonFoodScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<ButtonFoodScript>()
      .Operation("ClickButtonFood", &ButtonFoodScript::ClickButtonFood)
      .Operation("ClickButtonFoodEmpty", &ButtonFoodScript::ClickButtonFoodEmpty)
      .Operation("TimeRingUpdate", &ButtonFoodScript::TimeRingUpdate);
}

void ButtonFoodScript::Start() {
  // The meter delivers its current value at once, then every change, for the scene's life.
  ms->FoodMeter.Subscribe(*this, [this](const float&) { TimeRingUpdate(); });
}

void ButtonFoodScript::ClickButtonFood() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::FOOD, ButtonFood->Owner().Position(), kFoodHighlightSize);
  (void)ms->ChangeThrowType(ManagerScript::THROW_TYPE::FISH);  // in range: cannot fail
}

void ButtonFoodScript::ClickButtonFoodEmpty() { ms->ViewAdFoodMeterWindow(); }

void ButtonFoodScript::TimeRingUpdate() {
  const float meter = ms->FoodMeter.Value();
  TimeRingImg->fill_amount = meter;
  const bool short_of_food = meter < ManagerScript::UseFoodMeter;
  if (short_of_food) {
    ButtonFood->interactable = false;
  } else if (commandsc->CommandState) {
    ButtonFood->interactable = true;
  }
  if (EmptyPress) EmptyPress->SetActive(short_of_food);
  if (Countdown) Countdown->SetActive(short_of_food);
  if (short_of_food && CountdownTime) CountdownTime->text = CountdownText(SecondsToNextFish(meter));
  if (meter >= 1.0f) FoodChargeAd->PushFoodChargeAdCloseButton();
}

int32_t ButtonFoodScript::SecondsToNextFish(float meter) {
  // Counted tick by tick in the meter's own float arithmetic, so the button comes back on
  // the tick the countdown promised.
  int32_t ticks = 0;
  while (meter < ManagerScript::UseFoodMeter && ticks < kMostTicks) {
    meter += ManagerScript::AddFoodMeter;
    ++ticks;
  }
  const int64_t milliseconds = static_cast<int64_t>(ticks) * ManagerScript::AddFoodMeterMilliseconds;
  return static_cast<int32_t>((milliseconds + 999) / 1000);
}

std::string ButtonFoodScript::CountdownText(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace lagoon
