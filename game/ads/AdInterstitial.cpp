// AdInterstitial: request, show, close and release of the interstitial.
#include "game/ads/AdInterstitial.h"

#include <utility>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "game/ads/AdUnit.h"

namespace lagoon {

void AdInterstitial::DescribeFields(FieldVisitor& fields) {
  DescribeUnits(fields, AD_ID_ANDROID, AD_ID_IOS);
  StateBool(fields, "OnClose", static_cast<bool>(OnClose));
  StateBool(fields, "interstitial", static_cast<bool>(interstitial));
  StateBool(fields, "loaded", IsLoaded());
  StateBool(fields, "showing", showing_);
}

void AdInterstitial::RegisterType(ComponentRegistry& registry) {
  registry.Register<AdInterstitial>().Operation("Request", &AdInterstitial::Request);
}

void AdInterstitial::Request() {
  // Tests the handle, not whether the ad has loaded, so a load still under way also blocks a
  // second one. Release empties the handle and allows the next request.
  if (interstitial) return;
  interstitial = CreateAndLoad(*this, AdKind::Interstitial, AD_ID_ANDROID, AD_ID_IOS, ListenerOf(*this));
}

bool AdInterstitial::IsLoaded() const { return AdIsLoaded(*this, interstitial); }

void AdInterstitial::Show(Callback on_close) {
  // IsLoaded is false without an SDK, so the pointer used unchecked below cannot be null.
  if (!IsLoaded()) return;
  OnClose = std::move(on_close);
  AdsOf(*this)->Show(interstitial);
}

void AdInterstitial::HandleOnAdClosed() {
  // Runs before Release, which clears it. The handle is still set meanwhile, so a Request made
  // inside the action does nothing.
  if (OnClose) OnClose();
  Release();
}

void AdInterstitial::Release() {
  OnClose.Reset();
  showing_ = false;
  DestroyAd(*this, interstitial);
}

}  // namespace lagoon
