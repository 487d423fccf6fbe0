// FoodChargeAdScript: the offer to refill the food meter for a rewarded video. Keeps the
// rewarded placement loading or loaded every frame, so a video is usually ready when the
// offer opens; the window shows one of its two faces (a video is ready / none is), chosen
// when it opens. Watching to the end fills the meter and closes the window.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class AdReward;
class GameObject;
class ManagerScript;

class FoodChargeAdScript : public Component {
  LAGOON_COMPONENT(FoodChargeAdScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Update() override;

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
};

}  // namespace lagoon
