// ButtonFoodScript: the food command and its refill time ring.
#include "game/ui/ButtonFoodScript.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/ui/CommandScript.h"

namespace lagoon {

namespace {
constexpr int32_t kFoodHighlightSize = 304;
}

void ButtonFoodScript::Start() {
  // The meter delivers its current value at once, then every change, for the scene's life.
  ms->FoodMeter.Subscribe(*this, [this](const float&) { TimeRingUpdate(); });
}

void ButtonFoodScript::ClickButtonFood() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::FOOD, ButtonFood->Owner().Position(), kFoodHighlightSize);
  (void)ms->ChangeThrowType(ManagerScript::THROW_TYPE::FISH);  // in range: cannot fail
}

void ButtonFoodScript::TimeRingUpdate() {
  const float meter = ms->FoodMeter.Value();
  TimeRingImg->fill_amount = meter;
  if (meter < ManagerScript::UseFoodMeter) {
    ButtonFood->interactable = false;
  } else if (commandsc->CommandState) {
    ButtonFood->interactable = true;
  }
  if (meter >= 1.0f) FoodChargeAd->PushFoodChargeAdCloseButton();
}

}  // namespace lagoon
