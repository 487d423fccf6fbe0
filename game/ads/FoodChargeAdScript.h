// FoodChargeAdScript: the offer to refill the food meter for a rewarded video. Keeps the
// rewarded placement loading or loaded every frame, so a video is usually ready when the
// offer opens; after a failed load it waits before asking again, a second at first and
// twice as long after each failure in a row, up to a minute, so a network with no ads is
// not asked every frame. The window shows one of its two faces (a video is ready / none
// is), chosen when it opens. Watching to the end fills the meter and closes the window.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class AdReward;
class ComponentRegistry;
class GameObject;
class ManagerScript;

class FoodChargeAdScript : public Component {
  LAGOON_COMPONENT(FoodChargeAdScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Update() override;

  static constexpr double kRetryFirstSeconds = 1.0;
  static constexpr double kRetryMaxSeconds = 60.0;
  // The wait before the next load after `failures` failed loads in a row: 0 for none, then
  // 1, 2, 4 ... seconds, never more than 60.
  static double RetryWait(int32_t failures);

  void ReadyAd();                      // opens the offer
  void PushWatchAd();                  // the watch button
  void FoodChargeRewarded();           // the video was watched to its end
  void CloseFoodChargeAd();            // hides the window
  void PushFoodChargeAdCloseButton();  // the close button; also the food button on a full meter
  bool IsOpen() const;                 // the window is showing
  bool ShowsReadyFace() const;         // ... with its "a video is ready" face

  Handle<ManagerScript> ms;
  Handle<GameObject> FoodChargeAdObj;
  Handle<AdReward> Reward;
  Handle<GameObject> AdOk;
  Handle<GameObject> AdNo;

 private:
  int32_t failures_seen_ = 0;  // the placement's failed loads when last looked at
  double retry_at_ = 0.0;      // game time of the next load after a failure
};

}  // namespace lagoon
