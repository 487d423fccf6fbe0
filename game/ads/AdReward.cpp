// AdReward: request, show, reward, close and release of the rewarded video.
#include "game/ads/AdReward.h"

#include <limits>
#include <utility>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "game/ads/AdUnit.h"

namespace lagoon {

void AdReward::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  StateBool(fields, "OnClose", static_cast<bool>(OnClose));
  StateBool(fields, "OnReward", static_cast<bool>(OnReward));
  StateBool(fields, "rewardedAd", static_cast<bool>(rewardedAd));
  StateBool(fields, "loaded", IsLoaded());
  StateBool(fields, "showing", showing_);
  // The visitor is given a copy, so the count that paces the retries cannot be changed through the
  // field list.
  int32_t failed = failed_loads_;
  fields.Int("failed_loads", failed, FieldKind::State);
}

void AdReward::RegisterType(ComponentRegistry& registry) {
  registry.Register<AdReward>().Operation("Request", &AdReward::Request);
}

void AdReward::Request() {
  if (rewardedAd) return;
  // Uses its own listener because ListenerOf ignores FailedToShow and EarnedReward, which this
  // placement handles. The handle to the component is tested first, so an event that arrives after
  // the component is gone is dropped.
  rewardedAd = CreateAndLoad(*this, AdKind::Rewarded, AD_ID_ANDROID, AD_ID_IOS,
                             [self = Handle<AdReward>(this)](const AdEvent& event) {
                               if (!self) return;
                               switch (event.kind) {
                                 case AdEventKind::Loaded: self->HandleRewardedAdLoaded(); break;
                                 case AdEventKind::FailedToLoad: self->HandleRewardedAdFailedToLoad(); break;
                                 case AdEventKind::Opening: self->HandleRewardedAdOpening(); break;
                                 case AdEventKind::FailedToShow: self->HandleRewardedAdFailedToShow(); break;
                                 case AdEventKind::EarnedReward: self->HandleUserEarnedReward(); break;
                                 case AdEventKind::Closed: self->HandleRewardedAdClosed(); break;
                               }
                             });
}

bool AdReward::IsLoaded() const { return AdIsLoaded(*this, rewardedAd); }

void AdReward::Show(Callback on_reward, Callback on_close) {
  // Returning before the assignments leaves any actions stored by an earlier Show as they were.
  if (!IsLoaded()) return;
  OnClose = std::move(on_close);
  OnReward = std::move(on_reward);
  AdsOf(*this)->Show(rewardedAd);
}

void AdReward::HandleRewardedAdFailedToLoad() {
  // The count stops at the largest int32_t instead of overflowing. FoodChargeAdScript turns it
  // into a wait: three failures in a row give 4 seconds.
  if (failed_loads_ < std::numeric_limits<int32_t>::max()) ++failed_loads_;
  Release();
}

void AdReward::HandleUserEarnedReward() {
  // The action stays stored and the ad stays alive here; both are let go when the close arrives.
  if (OnReward) OnReward();
}

void AdReward::HandleRewardedAdClosed() {
  // Either action may be empty: FoodChargeAdScript passes no close action, hence the test.
  if (OnClose) OnClose();
  Release();
}

// Leaves failed_loads_ alone, since a failed load also ends here and the run of failures has to
// outlast the ad. Only a successful load sets it back to zero.
void AdReward::Release() {
  OnClose.Reset();
  OnReward.Reset();
  showing_ = false;
  DestroyAd(*this, rewardedAd);
}

}  // namespace lagoon
