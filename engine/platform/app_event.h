// What the platform tells the game between frames: the first touch in bottom-left screen
// pixels, focus and pause changes, quit, a new drawable size, the fullscreen, frame-rate and
// photo keys, the back key and the mouse wheel.
#pragma once

#include "engine/base/vec.h"

namespace lagoon {

enum class AppEventKind {
  PointerDown,
  PointerMove,
  PointerUp,
  PointerCancel,
  FocusChanged,      // `value`: focused
  PauseChanged,      // `value`: paused
  Quit,
  Resized,           // the drawable size must be read again
  ToggleFullscreen,
  ToggleFps,         // the frame-rate key
  Wheel,             // `position`: the pointer; `notches`: the turn
  TakePhoto,         // the photo key
  Back,              // Esc, or a phone's back key: close what is open
};

struct AppEvent {
  AppEventKind kind = AppEventKind::Quit;
  Vec2 position{0.0f};  // pointer events
  bool value = false;   // focus and pause
  bool touch = false;   // pointer events from a touch screen
  Vec2 notches{0.0f};   // wheel: x right, y away from the user
};

}  // namespace lagoon
