// AdInterstitial: request, show, close and release of the interstitial.
#include "game/ads/AdInterstitial.h"

#include <utility>

#include "game/ads/AdUnit.h"

namespace lagoon {

// Keeps at most one interstitial in a handle: Request fills it, Show plays it once loaded, and a
// close runs the stored action before Release empties the handle, which is what lets Request load
// the next one.
void AdInterstitial::Request() {
  if (interstitial) return;
  interstitial = CreateAndLoad(*this, AdKind::Interstitial, AD_ID_ANDROID, AD_ID_IOS, ListenerOf(*this));
}

bool AdInterstitial::IsLoaded() const { return AdIsLoaded(*this, interstitial); }

void AdInterstitial::Show(Callback on_close) {
  if (!IsLoaded()) return;
  OnClose = std::move(on_close);
  AdsOf(*this)->Show(interstitial);
}

void AdInterstitial::HandleOnAdClosed() {
  if (OnClose) OnClose();
  Release();
}

void AdInterstitial::Release() {
  OnClose.Reset();
  showing_ = false;
  DestroyAd(*this, interstitial);
}

}  // namespace lagoon
