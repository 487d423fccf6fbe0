// FoodChargeAdScript: keeping a video ready, opening the offer on its face, watching and
// the refill.
#include "game/ads/FoodChargeAdScript.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ads/AdReward.h"
#include "game/core/ManagerScript.h"

namespace lagoon {

void FoodChargeAdScript::Update() {
  // Request does nothing while an ad exists, so at most one load is under way.
  if (!Reward->rewardedAd || !Reward->IsLoaded()) Reward->Request();
}

void FoodChargeAdScript::ReadyAd() {
  FoodChargeAdObj->SetActive(true);
  const bool ready = Reward->rewardedAd && Reward->IsLoaded();
  AdOk->SetActive(ready);
  AdNo->SetActive(!ready);
}

void FoodChargeAdScript::PushWatchAd() {
  Reward->Show([self = Handle<FoodChargeAdScript>(this)] {
    if (self) self->FoodChargeRewarded();
  }, Callback{});
}

void FoodChargeAdScript::FoodChargeRewarded() {
  GetScene().GetLog().Write("FoodChargeRewarded");
  ms->SetFoodMeter(1.0f);
  CloseFoodChargeAd();
}

void FoodChargeAdScript::CloseFoodChargeAd() { FoodChargeAdObj->SetActive(false); }

void FoodChargeAdScript::PushFoodChargeAdCloseButton() { FoodChargeAdObj->SetActive(false); }

bool FoodChargeAdScript::IsOpen() const { return FoodChargeAdObj && FoodChargeAdObj->ActiveSelf(); }

bool FoodChargeAdScript::ShowsReadyFace() const { return IsOpen() && AdOk && AdOk->ActiveSelf(); }

}  // namespace lagoon
