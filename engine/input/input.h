// Input: one pointer (the first finger, or the mouse's left button) as the game sees it in a
// frame. The platform queues pointer events between frames; BeginFrame turns them into this
// frame's state. At most one transition (down, up or cancel) happens per frame, so a press
// and its release always show as Began and then Ended, even when both arrived in one frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/vec.h"

namespace lagoon {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

class Input {
 public:
  // [Platform side] Screen pixels, origin at the bottom-left; queued until BeginFrame.
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void PointerCancel();                             // the system took the touch away
  // The mouse wheel turned `notches` (x right, y away from the user) over a screen point;
  // the turns of one frame add up.
  void Wheel(Vec2 screen, Vec2 notches);
  // Start of the frame's input phase: applies the queued moves up to the next transition.
  void BeginFrame();

  // [Game side] State of the current frame.
  bool Touching() const { return touching_; }       // a touch exists, including its last frame
  // Meaningful while Touching(); with no touch it reads Stationary (nothing begins or ends).
  TouchPhase Phase() const { return phase_; }
  Vec2 Position() const { return position_; }       // last known pointer position
  bool GetMouseButtonDown() const { return touching_ && phase_ == TouchPhase::Began; }
  bool GetMouseButton() const { return held_; }     // down frame included, release frame not
  bool GetMouseButtonUp() const {
    return touching_ && (phase_ == TouchPhase::Ended || phase_ == TouchPhase::Canceled);
  }
  Vec2 WheelNotches() const { return wheel_; }      // this frame's wheel turns; 0 without
  Vec2 WheelPosition() const { return wheel_position_; }
  bool IsTouchScreen() const { return touch_screen_; }
  void SetTouchScreen(bool touch_screen) { touch_screen_ = touch_screen; }

 private:
  enum class EventKind : uint8_t { Down, Move, Up, Cancel };
  struct Event {
    EventKind kind = EventKind::Move;
    Vec2 position{0.0f};
  };
  // Enough for a burst of taps within one frame; consecutive moves share one entry.
  static constexpr size_t kQueueCapacity = 32;

  void Push(EventKind kind, Vec2 position);
  void Pop();

  std::array<Event, kQueueCapacity> queue_{};
  size_t head_ = 0;
  size_t count_ = 0;
  bool held_ = false;
  bool touching_ = false;
  TouchPhase phase_ = TouchPhase::Stationary;
  Vec2 position_{0.0f};
  bool touch_screen_ = false;
  Vec2 wheel_pending_{0.0f};
  Vec2 wheel_{0.0f};
  Vec2 wheel_position_{0.0f};
};

}  // namespace lagoon
