// AdsSdk: the ads SDK interface the game talks to, shaped like a mobile ads SDK. Banner
// views (a size and a position) and interstitial and rewarded ad objects are created with a
// unit identifier, loaded with a request, shown, and destroyed; the network reports what
// happens as events. Events wait in a queue, whichever thread the network answers on, and
// reach their listeners only in DeliverEvents, which the frame loop calls on the main
// thread: game code never sees an event anywhere else.
//
// A network that draws its own ads in the window (the test network) also says what it
// draws and takes the pointer presses that land on its full-screen ads; a real SDK's ads
// are native views, so it does neither. docs/ads.md tells how such an SDK plugs in.
#pragma once

#include <string_view>
#include <vector>

#include "engine/ads/ad_event_queue.h"
#include "engine/ads/ad_types.h"
#include "engine/base/inplace_function.h"

namespace lagoon {

using AdListener = InplaceFunction<void(const AdEvent&), 48>;

// How a pointer event reaches a network that draws its own ads.
enum class AdPointer { Down, Move, Up, Cancel };

class AdsSdk {
 public:
  AdsSdk() = default;
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;
  virtual ~AdsSdk() = default;

  // [Set-up] Starts the SDK; `on_complete` runs on the main thread once it is ready.
  virtual void Initialize(Callback on_complete) = 0;
  virtual bool Initialized() const = 0;

  // [Ads] Every call with a handle that names no ad (destroyed, or never made) does nothing.
  virtual AdHandle CreateBanner(std::string_view unit_id, AdSize size, AdPosition position) = 0;
  virtual AdHandle CreateInterstitial(std::string_view unit_id) = 0;
  virtual AdHandle CreateRewarded(std::string_view unit_id) = 0;
  virtual void Load(AdHandle ad, const AdRequest& request) = 0;  // answers Loaded or FailedToLoad
  // A banner view becomes visible; an interstitial or rewarded ad goes full screen
  // (Opening) or fails to (FailedToShow).
  virtual void Show(AdHandle ad) = 0;
  virtual void Hide(AdHandle ad) = 0;  // a banner view; full-screen ads are closed by the user
  virtual bool IsLoaded(AdHandle ad) const = 0;
  // Destroys the ad; its listener goes with it, so events still queued for it are dropped.
  void Destroy(AdHandle ad);

  // [Events] One listener per ad; a new one replaces the old.
  void SetListener(AdHandle ad, AdListener listener);
  // Runs the listener of every event posted so far, in posting order. Main thread only; a
  // listener may create, load, show or destroy ads, its own included.
  void DeliverEvents();
  // Events delivered so far: a change wakes a window that draws slowly while the game rests.
  uint64_t DeliveredCount() const { return delivered_; }

  // [Frame] The game clock, once a frame before DeliverEvents, for a network that answers
  // in game time.
  virtual void Advance(double /*now_seconds*/) {}
  // What the network draws over the game this frame, laid out on `screen`.
  virtual void CollectViews(const AdScreen& /*screen*/, std::vector<AdView>& /*out*/) const {}
  // A pointer event offered to the network before the game sees it; true when the network
  // takes it (a press on its full-screen ad, and that press's moves and release).
  virtual bool TakePointer(AdPointer /*kind*/, Vec2 /*screen_point*/, const AdScreen& /*screen*/) { return false; }

 protected:
  virtual void DestroyAd(AdHandle ad) = 0;
  // Any thread.
  void Post(AdEvent event) { queue_.Post(std::move(event)); }

 private:
  struct Entry {
    AdHandle ad;
    AdListener listener;
  };
  Entry* FindEntry(AdHandle ad);

  AdEventQueue queue_;
  std::vector<Entry> listeners_;
  std::vector<AdEvent> delivering_;
  uint64_t delivered_ = 0;
  bool delivering_now_ = false;
};

}  // namespace lagoon
