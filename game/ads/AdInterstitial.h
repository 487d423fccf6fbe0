// AdInterstitial: the interstitial placement. Loaded on request, shown with an action to run
// when it closes; a failed load releases it, and it loads nothing until asked again.
#pragma once

#include <string>

#include "engine/ads/ad_types.h"
#include "engine/base/inplace_function.h"
#include "engine/scene/component.h"

namespace lagoon {

class ComponentRegistry;

class AdInterstitial : public Component {
  LAGOON_COMPONENT(AdInterstitial)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void OnDestroy() override { Release(); }

  void Request();               // loads an interstitial unless one exists
  void Show(Callback on_close);  // shows the loaded one; otherwise nothing, and on_close never runs
  bool IsLoaded() const;

  void HandleOnAdLoaded() {}
  void HandleOnAdFailedToLoad() { Release(); }
  void HandleOnAdOpened() { showing_ = true; }
  void HandleOnAdClosed();

  std::string AD_ID_ANDROID;
  std::string AD_ID_IOS;
  Callback OnClose;
  AdHandle interstitial;

 private:
  void Release();

  bool showing_ = false;  // opened, not yet closed
};

}  // namespace lagoon
