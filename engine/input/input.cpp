// The pointer's per-frame state machine, fed from a fixed ring of queued events.
#include "engine/input/input.h"

#include <cmath>

namespace lagoon {

void Input::PointerDown(Vec2 screen) { Push(EventKind::Down, screen); }
void Input::PointerMove(Vec2 screen) { Push(EventKind::Move, screen); }
void Input::PointerUp(Vec2 screen) { Push(EventKind::Up, screen); }
void Input::PointerCancel() { Push(EventKind::Cancel, position_); }

void Input::Push(EventKind kind, Vec2 position) {
  if (kind == EventKind::Move && count_ > 0) {
    Event& last = queue_[(head_ + count_ - 1) % kQueueCapacity];
    if (last.kind == EventKind::Move) {
      last.position = position;  // only where the pointer ended up matters
      return;
    }
  }
  // A full queue drops the event; BeginFrame tolerates the unmatched ups and downs that leaves.
  if (count_ == kQueueCapacity) return;
  queue_[(head_ + count_) % kQueueCapacity] = Event{kind, position};
  ++count_;
}

void Input::Pop() {
  head_ = (head_ + 1) % kQueueCapacity;
  --count_;
}

void Input::Wheel(Vec2 screen, Vec2 notches) {
  if (!(std::isfinite(notches.x) && std::isfinite(notches.y))) return;
  wheel_pending_ += notches;
  wheel_position_ = screen;
}

void Input::BeginFrame() {
  wheel_ = wheel_pending_;
  wheel_pending_ = Vec2(0.0f);
  const Vec2 previous = position_;
  bool transition = false;
  while (count_ > 0 && !transition) {
    const Event event = queue_[head_];
    Pop();
    switch (event.kind) {
      case EventKind::Move:
        position_ = event.position;
        break;
      case EventKind::Down:
        position_ = event.position;
        if (!held_) {  // a second down while held is only a move
          held_ = true;
          phase_ = TouchPhase::Began;
          transition = true;
        }
        break;
      case EventKind::Up:
        position_ = event.position;
        if (held_) {  // an up without a down changes nothing else
          held_ = false;
          phase_ = TouchPhase::Ended;
          transition = true;
        }
        break;
      case EventKind::Cancel:
        if (held_) {
          held_ = false;
          phase_ = TouchPhase::Canceled;
          transition = true;
        }
        break;
    }
  }
  if (transition) {
    touching_ = true;
  } else if (held_) {
    touching_ = true;
    phase_ = position_ != previous ? TouchPhase::Moved : TouchPhase::Stationary;
  } else {
    touching_ = false;
    phase_ = TouchPhase::Stationary;
  }
}

}  // namespace lagoon
