// SDL events turned into the engine's application events (pointer, lifecycle, keys).
#include "engine/backends/sdl/sdl_events.h"

#include <algorithm>

namespace lagoon {

namespace {

// Turns one SDL event into at most one AppEvent. Translate chooses by event type, sends window
// events through Window and FocusTo, and passes pointer positions through the two conversion
// functions, which scale to the drawable size and flip y. mouse_down_ and finger_ are never both
// set, so the game sees a single pointer whose down, moves and up come from the same device.
// CancelPointer clears both outside the event flow, and the release that may follow is then
// dropped.
float Ratio(int numerator, int denominator) {
  // A window size of zero gives scale 1 instead of a division by zero; 1600 drawable pixels over a
  // window 800 wide give 2.
  return denominator > 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 1.0f;
}

AppEvent Pointer(AppEventKind kind, Vec2 position, bool touch) {
  AppEvent event;
  event.kind = kind;
  event.position = position;
  event.touch = touch;
  return event;
}

AppEvent Flag(AppEventKind kind, bool value) {
  AppEvent event;
  event.kind = kind;
  event.value = value;
  return event;
}

}  // namespace

Vec2 WindowToScreenPixels(int x, int y, const WindowMetrics& metrics) {
  const float scale_x = Ratio(metrics.drawable_width, metrics.window_width);
  const float scale_y = Ratio(metrics.drawable_height, metrics.window_height);
  const float px = (static_cast<float>(x) + 0.5f) * scale_x;
  // With a 600 high window and a 1200 high drawable, y = 0 becomes 1200 - 0.5 * 2 = 1199 and y =
  // 599 becomes 1, so the result stays inside the drawable.
  const float py = static_cast<float>(metrics.drawable_height) - (static_cast<float>(y) + 0.5f) * scale_y;
  return Vec2(px, py);
}

Vec2 FingerToScreenPixels(float x, float y, const WindowMetrics& metrics) {
  // SDL may report fingers slightly outside the window; NaN is kept out too.
  const float cx = x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
  // A comparison with NaN is false, so NaN takes the 0 branch and lands on the top edge.
  const float cy = y >= 0.0f ? std::min(y, 1.0f) : 0.0f;
  // No half pixel is added here: x = 1 gives drawable_width itself, the right edge. On a 1200 high
  // drawable y = 0.25 gives 900.
  return Vec2(cx * static_cast<float>(metrics.drawable_width),
              (1.0f - cy) * static_cast<float>(metrics.drawable_height));
}

// The held state is read before it is cleared, so a second call returns false. Later moves and the
// release find nothing held and yield no event until a new press.
bool SdlEventTranslator::CancelPointer() {
  const bool held = mouse_down_ || finger_.has_value();
  mouse_down_ = false;
  finger_.reset();
  return held;
}

std::optional<AppEvent> SdlEventTranslator::FocusTo(bool focused) {
  // Minimising can bring both MINIMIZED and FOCUS_LOST; the second one finds focused_ already
  // false and is swallowed.
  if (focused == focused_) return std::nullopt;
  focused_ = focused;
  return Flag(AppEventKind::FocusChanged, focused);
}

std::optional<AppEvent> SdlEventTranslator::Window(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return FocusTo(false);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return FocusTo(true);
    // SDL sends SIZE_CHANGED for changes made by the program as well as by the user, so this one
    // case covers both. The new size is not in the event.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return Flag(AppEventKind::Resized, false);
    default:
      return std::nullopt;
  }
}

// The translator's state changes here only together with a returned event, so a caller may skip
// empty results but must deliver the others, or the game loses track of the pointer.
std::optional<AppEvent> SdlEventTranslator::Translate(const SDL_Event& event, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return Flag(AppEventKind::Quit, false);
    case SDL_APP_WILLENTERBACKGROUND:
      return Flag(AppEventKind::PauseChanged, true);
    case SDL_APP_DIDENTERFOREGROUND:
      return Flag(AppEventKind::PauseChanged, false);
    case SDL_WINDOWEVENT:
      return Window(event.window);
    case SDL_KEYDOWN:
      // SDL sets repeat on the key-downs it generates while a key is held, so holding F11 toggles
      // once rather than flickering.
      if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) return Flag(AppEventKind::ToggleFullscreen, false);
      if (event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) return Flag(AppEventKind::ToggleFps, false);
      if (event.key.keysym.sym == SDLK_p && event.key.repeat == 0) return Flag(AppEventKind::TakePhoto, false);
      // A held key closes one thing, not all of them.
      if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) && event.key.repeat == 0) {
        return Flag(AppEventKind::Back, false);
      }
      return std::nullopt;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A flipped wheel reports both axes with the opposite sign; a preciseY of -1.5 becomes 1.5
      // notches.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      AppEvent wheel = Pointer(AppEventKind::Wheel, WindowToScreenPixels(event.wheel.mouseX, event.wheel.mouseY, metrics), false);
      wheel.notches = Vec2(event.wheel.preciseX, event.wheel.preciseY) * flip;
      return wheel;
    }
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them would count twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || finger_ ||
          mouse_down_) {
        return std::nullopt;
      }
      mouse_down_ = true;
      return Pointer(AppEventKind::PointerDown, WindowToScreenPixels(event.button.x, event.button.y, metrics), false);
    case SDL_MOUSEMOTION:
      // Motion without an accepted press is dropped, so hovering produces no events.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return std::nullopt;
      return Pointer(AppEventKind::PointerMove, WindowToScreenPixels(event.motion.x, event.motion.y, metrics), false);
    case SDL_MOUSEBUTTONUP:
      // A release counts only after a press that was accepted and not cancelled; otherwise the
      // game would get an up without a down.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouse_down_) {
        return std::nullopt;
      }
      mouse_down_ = false;
      return Pointer(AppEventKind::PointerUp, WindowToScreenPixels(event.button.x, event.button.y, metrics), false);
    case SDL_FINGERDOWN:
      if (finger_ || mouse_down_) return std::nullopt;  // the first touch only
      // The id ties later motion and lifting to this finger, since SDL reports every finger
      // through the same event types.
      finger_ = event.tfinger.fingerId;
      return Pointer(AppEventKind::PointerDown, FingerToScreenPixels(event.tfinger.x, event.tfinger.y, metrics), true);
    case SDL_FINGERMOTION:
      if (!finger_ || *finger_ != event.tfinger.fingerId) return std::nullopt;
      return Pointer(AppEventKind::PointerMove, FingerToScreenPixels(event.tfinger.x, event.tfinger.y, metrics), true);
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != event.tfinger.fingerId) return std::nullopt;
      // A second finger still on the glass does not take over: its motion keeps failing the id
      // check, and only a new finger-down starts the next pointer.
      finger_.reset();
      return Pointer(AppEventKind::PointerUp, FingerToScreenPixels(event.tfinger.x, event.tfinger.y, metrics), true);
    default:
      return std::nullopt;
  }
}

}  // namespace lagoon
