// AdReward: the rewarded video placement. Loaded on request, shown with an action to run when
// the user has earned the reward and one to run when it closes. The reward counts only if it
// is earned before the close: the close releases the placement and forgets the reward action.
// A failed load or a failed show releases it without running either action; failed loads
// are counted until one fills, so a caller that keeps it loading can wait longer each time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ads/ad_types.h"
#include "engine/base/inplace_function.h"
#include "engine/scene/component.h"

namespace lagoon {

class ComponentRegistry;

class AdReward : public Component {
  LAGOON_COMPONENT(AdReward)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void OnDestroy() override { Release(); }

  void Request();  // loads a rewarded ad unless one exists
  // Shows the loaded ad; otherwise nothing, and neither action ever runs.
  void Show(Callback on_reward, Callback on_close);
  bool IsLoaded() const;
  int32_t FailedLoads() const { return failed_loads_; }  // in a row, since the last fill

  void HandleRewardedAdLoaded() { failed_loads_ = 0; }
  void HandleRewardedAdFailedToLoad();
  void HandleRewardedAdOpening() { showing_ = true; }
  void HandleRewardedAdFailedToShow() { Release(); }
  void HandleUserEarnedReward();  // the reward's type and amount are not used
  void HandleRewardedAdClosed();

  std::string AD_ID_ANDROID;
  std::string AD_ID_IOS;
  Callback OnClose;
  Callback OnReward;
  AdHandle rewardedAd;

 private:
  void Release();

  bool showing_ = false;  // opened, not yet closed
  int32_t failed_loads_ = 0;
};

}  // namespace lagoon
