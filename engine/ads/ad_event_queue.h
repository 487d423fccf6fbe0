// AdEventQueue: where an ad network leaves its events, from whichever thread it answers on,
// until the frame loop takes them on the main thread. The one lock of the ads module: the
// game's handlers never run under it and never need one.
#pragma once

#include <mutex>
#include <vector>

#include "engine/ads/ad_types.h"

namespace lagoon {

class AdEventQueue {
 public:
  // Any thread.
  void Post(AdEvent event);
  // Everything posted so far, oldest first; the queue is left empty. Swaps into `out`, so a
  // steady frame loop reuses the same storage.
  void TakeAll(std::vector<AdEvent>& out);

 private:
  std::mutex mutex_;
  std::vector<AdEvent> events_;
};

}  // namespace lagoon
