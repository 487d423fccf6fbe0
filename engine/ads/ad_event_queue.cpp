// AdEventQueue: posting from any thread, taking on the main thread.
#include "engine/ads/ad_event_queue.h"

#include <utility>

namespace lagoon {

void AdEventQueue::Post(AdEvent event) {
  const std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
}

void AdEventQueue::TakeAll(std::vector<AdEvent>& out) {
  out.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  out.swap(events_);
}

}  // namespace lagoon
