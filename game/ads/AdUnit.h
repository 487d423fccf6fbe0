// The ad unit identifier a placement uses: one for Android, one for every other platform,
// both set in the scene; and the field helpers the placements' field lists share.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/ads/ads_sdk.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace lagoon {

inline const std::string& AdUnitFor(const PlatformInfo& platform, const std::string& android_id,
                                    const std::string& other_id) {
  return platform.is_android ? android_id : other_id;
}

// The scene's ads SDK; the application always provides one.
inline AdsSdk* AdsOf(const Component& component) { return component.GetScene().GetServices().ads; }

// [The placements' field lists]

// Runtime facts the dump shows but no scene sets: read, never written back.
inline void StateBool(FieldVisitor& fields, std::string_view name, bool value) {
  fields.Bool(name, value, FieldKind::State);
}

inline void DescribeUnits(FieldVisitor& fields, std::string& android_id, std::string& other_id) {
  fields.String("AD_ID_ANDROID", android_id, FieldKind::Setting);
  fields.String("AD_ID_IOS", other_id, FieldKind::Setting);
}

}  // namespace lagoon

namespace lagoon {

// Creates an interstitial or rewarded ad with the platform's unit, hands its events to
// `listener` and loads it with the default request. None without an SDK.
inline AdHandle CreateAndLoad(const Component& owner, AdKind kind, const std::string& android_id,
                              const std::string& other_id, AdListener listener) {
  AdsSdk* sdk = AdsOf(owner);
  if (sdk == nullptr) return AdHandle{};
  const std::string& unit = AdUnitFor(owner.GetScene().GetServices().platform, android_id, other_id);
  const AdHandle ad = kind == AdKind::Rewarded ? sdk->CreateRewarded(unit) : sdk->CreateInterstitial(unit);
  sdk->SetListener(ad, std::move(listener));
  sdk->Load(ad, AdRequest{});
  return ad;
}

// Destroys the ad through the SDK, if there is one; `ad` becomes none.
inline void DestroyAd(const Component& owner, AdHandle& ad) {
  if (AdsSdk* sdk = AdsOf(owner); sdk != nullptr && ad) sdk->Destroy(ad);
  ad = AdHandle{};
}

inline bool AdIsLoaded(const Component& owner, AdHandle ad) {
  const AdsSdk* sdk = AdsOf(owner);
  return sdk != nullptr && ad && sdk->IsLoaded(ad);
}

// The listener of a placement with the four HandleOnAd* handlers (the banner and the
// interstitial); it does nothing once the placement is gone.
template <class T>
AdListener ListenerOf(T& placement) {
  return [self = Handle<T>(&placement)](const AdEvent& event) {
    if (!self) return;
    switch (event.kind) {
      case AdEventKind::Loaded: self->HandleOnAdLoaded(); break;
      case AdEventKind::FailedToLoad: self->HandleOnAdFailedToLoad(); break;
      case AdEventKind::Opening: self->HandleOnAdOpened(); break;
      case AdEventKind::Closed: self->HandleOnAdClosed(); break;
      default: break;  // not heard by these placements
    }
  };
}

}  // namespace lagoon
