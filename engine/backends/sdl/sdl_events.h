// SDL events into what the game reacts to: the first touch in bottom-left screen pixels,
// focus changes (only real changes), pause, quit, resize, the fullscreen and back keys. Pure: it
// reads the event and the window's sizes, and never calls SDL, so it can be tested.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/base/vec.h"
#include "engine/platform/app_event.h"
#include "engine/platform/window.h"

namespace lagoon {

// A point in window coordinates (origin top-left) as drawable pixels with the origin at the
// bottom-left, at the pixel's centre.
Vec2 WindowToScreenPixels(int x, int y, const WindowMetrics& metrics);
// A finger's normalised position (0..1 across the window, origin top-left) as the same pixels.
Vec2 FingerToScreenPixels(float x, float y, const WindowMetrics& metrics);

class SdlEventTranslator {
 public:
  // What `event` means to the game, if anything.
  std::optional<AppEvent> Translate(const SDL_Event& event, const WindowMetrics& metrics);
  // Forgets a held mouse button or finger (the window lost focus while it was down and may
  // never see it lifted); true when one was held, so the game's touch must be cancelled.
  bool CancelPointer();

 private:
  std::optional<AppEvent> FocusTo(bool focused);
  std::optional<AppEvent> Window(const SDL_WindowEvent& event);

  bool focused_ = true;  // a window starts in front
  bool mouse_down_ = false;
  std::optional<SDL_FingerID> finger_;  // the first finger, while it is down
};

}  // namespace lagoon
