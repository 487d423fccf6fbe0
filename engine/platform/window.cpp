// The headless window: posted events on a schedule of presented frames, remembered images.
#include "engine/platform/window.h"

#include <algorithm>

namespace lagoon {

// `after_presents` is compared with the running total of presents, not counted from this call:
// after 5 presents, an event posted with 3 is already due.
void HeadlessWindow::Post(const AppEvent& event, int64_t after_presents) {
  posted_.push_back({event, after_presents});
}

std::optional<AppEvent> HeadlessWindow::PollEvent() {
  // Searches past entries not yet due, so an event waiting for present 5 does not hold back one
  // posted later for present 0.
  const auto due = std::find_if(posted_.begin(), posted_.end(),
                                [this](const Posted& posted) { return posted.after_presents <= presents_; });
  if (due == posted_.end()) return std::nullopt;
  // Copied out first, since the erase invalidates `due`.
  const AppEvent event = due->event;
  posted_.erase(due);
  if (event.kind == AppEventKind::PointerDown) pointer_held_ = true;
  if (event.kind == AppEventKind::PointerUp || event.kind == AppEventKind::PointerCancel) pointer_held_ = false;
  return event;
}

bool HeadlessWindow::CancelPointer() {
  // Clearing the flag makes a second call return false, so one press is cancelled once.
  const bool held = pointer_held_;
  pointer_held_ = false;
  return held;
}

std::string HeadlessWindow::WritePng(const std::string& file, int width, int height, std::span<const uint8_t> rgba) {
  if (!HoldsRgbaImage(width, height, rgba)) return "the image has fewer pixels than its size";
  images_.push_back({file, width, height});
  return {};
}

}  // namespace lagoon
