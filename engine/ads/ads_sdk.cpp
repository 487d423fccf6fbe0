// AdsSdk: listeners and the delivery of queued events on the main thread.
#include "engine/ads/ads_sdk.h"

#include <algorithm>
#include <utility>

namespace lagoon {

const char* AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded: return "loaded";
    case AdEventKind::FailedToLoad: return "failed to load";
    case AdEventKind::Opening: return "opening";
    case AdEventKind::FailedToShow: return "failed to show";
    case AdEventKind::EarnedReward: return "earned reward";
    case AdEventKind::Closed: return "closed";
  }
  return "unknown";
}

AdsSdk::Entry* AdsSdk::FindEntry(AdHandle ad) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [ad](const Entry& e) { return e.ad == ad; });
  return it != listeners_.end() ? &*it : nullptr;
}

void AdsSdk::SetListener(AdHandle ad, AdListener listener) {
  if (!ad) return;
  if (Entry* entry = FindEntry(ad)) {
    entry->listener = std::move(listener);
    return;
  }
  listeners_.push_back(Entry{ad, std::move(listener)});
}

void AdsSdk::Destroy(AdHandle ad) {
  std::erase_if(listeners_, [ad](const Entry& e) { return e.ad == ad; });
  DestroyAd(ad);
}

void AdsSdk::DeliverEvents() {
  if (delivering_now_) return;  // a listener's own call waits for the next frame
  delivering_now_ = true;
  queue_.TakeAll(delivering_);
  delivered_ += delivering_.size();
  for (const AdEvent& event : delivering_) {
    Entry* entry = FindEntry(event.ad);
    if (entry == nullptr || !entry->listener) continue;
    // Moved out while it runs: the listener may destroy its ad, and with it this entry.
    AdListener running = std::move(entry->listener);
    running(event);
    if (Entry* still = FindEntry(event.ad); still != nullptr && !still->listener) still->listener = std::move(running);
  }
  delivering_.clear();
  delivering_now_ = false;
}

}  // namespace lagoon
