// FoodChargeAdScript: keeping a video ready (waiting longer after each failure), opening the
// offer on its face, watching and the refill.
#include "game/ads/FoodChargeAdScript.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ads/AdReward.h"
#include "game/ads/AdUnit.h"
#include "game/core/ManagerScript.h"

namespace lagoon {

void FoodChargeAdScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "FoodChargeAdObj", FoodChargeAdObj);
  ReferenceField(fields, "Reward", Reward);
  ReferenceField(fields, "AdOk", AdOk);
  ReferenceField(fields, "AdNo", AdNo);
  // The window and its face, as the player sees them.
  StateBool(fields, "open", IsOpen());
  StateBool(fields, "ad_ready_face", ShowsReadyFace());
}

void FoodChargeAdScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<FoodChargeAdScript>()
      .Operation("ReadyAd", &FoodChargeAdScript::ReadyAd)
      .Operation("PushWatchAd", &FoodChargeAdScript::PushWatchAd)
      .Operation("FoodChargeRewarded", &FoodChargeAdScript::FoodChargeRewarded)
      .Operation("CloseFoodChargeAd", &FoodChargeAdScript::CloseFoodChargeAd)
      .Operation("PushFoodChargeAdCloseButton", &FoodChargeAdScript::PushFoodChargeAdCloseButton);
}

double FoodChargeAdScript::RetryWait(int32_t failures) {
  if (failures <= 0) return 0.0;
  double wait = kRetryFirstSeconds;
  for (int32_t i = 1; i < failures && wait < kRetryMaxSeconds; ++i) wait *= 2.0;
  return std::min(wait, kRetryMaxSeconds);
}

void FoodChargeAdScript::Update() {
  // An ad loading or loaded: Request would do nothing, so at most one load is under way.
  if (Reward->rewardedAd) return;
  const double now = GetScene().Clock().Time();
  const int32_t failures = Reward->FailedLoads();
  if (failures != failures_seen_) {  // a new failure, or a fill that ended the run of them
    failures_seen_ = failures;
    retry_at_ = now + RetryWait(failures);
  }
  if (now < retry_at_) return;
  Reward->Request();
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
