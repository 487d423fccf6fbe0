// The SDL window's event logic: SDL coordinates into bottom-left drawable pixels, and which
// SDL events reach the game (first touch only, no mouse copies of touches, focus only on
// change).
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "engine/backends/sdl/sdl_events.h"

namespace lagoon {
namespace {

// The first pair is the window's size in window units, the second its drawable size in pixels.
// kHiDpi therefore scales by 1080 / 540 = 2 on both axes, and kPlain by 1.
constexpr WindowMetrics kPlain{540, 1170, 540, 1170};
constexpr WindowMetrics kHiDpi{540, 1170, 1080, 2340};

TEST(SdlCoordinates, WindowPointsBecomeBottomLeftPixelCentres) {
  struct Case {
    WindowMetrics metrics;
    int x, y;
    Vec2 expected;
  };
  // Half a unit is added before scaling, and y is then turned over. For 270, 585 on kHiDpi, x is
  // 270.5 * 2 = 541 and y is 2340 - 585.5 * 2 = 1169.
  const Case cases[] = {
      {kPlain, 0, 0, {0.5f, 1169.5f}},       // top-left pixel
      {kPlain, 539, 1169, {539.5f, 0.5f}},   // bottom-right pixel
      {kHiDpi, 0, 0, {1.0f, 2339.0f}},       // one window unit is two pixels
      {kHiDpi, 270, 585, {541.0f, 1169.0f}},
      {{200, 200, 200, 200}, 100, 0, {100.5f, 199.5f}},
  };
  for (const Case& c : cases) {
    const Vec2 got = WindowToScreenPixels(c.x, c.y, c.metrics);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.x << "," << c.y;
  }
}

TEST(SdlCoordinates, FingersScaleToDrawablePixelsAndStayOnScreen) {
  // Finger positions are fractions of the window measured from its top left, and get no half-pixel
  // shift: x is 0.5 * 1080 = 540 and y is (1 - 0.25) * 2340 = 1755.
  EXPECT_EQ(FingerToScreenPixels(0.5f, 0.25f, kHiDpi), Vec2(540.0f, 1755.0f));
  // Both values lie outside 0 to 1. x is held at the left edge, and 1.3, below the window, at the
  // bottom one, which is y = 0 once turned over.
  EXPECT_EQ(FingerToScreenPixels(-0.2f, 1.3f, kPlain), Vec2(0.0f, 0.0f));
  // An empty (minimised) window gives no division by zero.
  const Vec2 degenerate = WindowToScreenPixels(10, 10, {0, 0, 0, 0});
  EXPECT_TRUE(std::isfinite(degenerate.x) && std::isfinite(degenerate.y));
}

// A which of 0 stands for a real mouse here; tests pass SDL_TOUCH_MOUSEID to imitate the mouse
// events SDL makes out of touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = which;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// The id ties a finger's down, motion and up events together; x and y are fractions of the window,
// not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// SDL sends window changes under one event type, with the actual change in window.event.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

TEST(SdlEventTranslator, LeftMouseButtonIsTheFirstTouch) {
  // One translator serves the whole test because it remembers whether the button is held: the same
  // kind of motion gives nothing before the press and a PointerMove after it.
  SdlEventTranslator translator;
  EXPECT_FALSE(translator.Translate(MouseMotion(5, 5), kPlain)) << "hovering is no touch";
  EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), kPlain));

  auto down = translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kPlain);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, AppEventKind::PointerDown);
  // x is 10 + 0.5 and y is 1170 - 20.5 = 1149.5.
  EXPECT_EQ(down->position, Vec2(10.5f, 1149.5f));
  EXPECT_FALSE(down->touch);

  auto move = translator.Translate(MouseMotion(30, 40), kPlain);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->kind, AppEventKind::PointerMove);
  EXPECT_EQ(move->position, Vec2(30.5f, 1129.5f));

  auto up = translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 30, 40), kPlain);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, AppEventKind::PointerUp);
  EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 30, 40), kPlain)) << "no second release";
}

TEST(SdlEventTranslator, FirstFingerOnlyAndNoMouseCopiesOfTouches) {
  SdlEventTranslator translator;
  auto down = translator.Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), kHiDpi);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, AppEventKind::PointerDown);
  EXPECT_TRUE(down->touch);
  EXPECT_EQ(down->position, Vec2(540.0f, 1170.0f));

  EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), kHiDpi));
  EXPECT_FALSE(translator.Translate(MouseMotion(2, 2, SDL_TOUCH_MOUSEID), kHiDpi));
  // Finger 7 is still down, so all three events of finger 8 are dropped. Its release matters most:
  // taken for finger 7's, it would end the touch, and the move below would give nothing.
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kHiDpi)) << "a second finger";
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), kHiDpi));
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f), kHiDpi));

  auto move = translator.Translate(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), kHiDpi);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->kind, AppEventKind::PointerMove);
  EXPECT_EQ(move->position, Vec2(270.0f, 1170.0f));
  auto up = translator.Translate(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), kHiDpi);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, AppEventKind::PointerUp);
  // The mouse copy of a release may come after the finger's own, when nothing is held any more; it
  // must still not become a second PointerUp.
  EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID), kHiDpi));
  // The next finger, whichever its id, is the first touch again.
  auto again = translator.Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), kHiDpi);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->kind, AppEventKind::PointerDown);
}

TEST(SdlEventTranslator, CancellingForgetsTheHeldPointer) {
  SdlEventTranslator translator;
  EXPECT_FALSE(translator.CancelPointer()) << "nothing held";
  ASSERT_TRUE(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kPlain));
  // The result tells whether a pointer was held, so a caller can know if there is a press to call
  // off.
  EXPECT_TRUE(translator.CancelPointer());
  EXPECT_FALSE(translator.Translate(MouseMotion(2, 2), kPlain));
  EXPECT_FALSE(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 2, 2), kPlain)) << "its release is stale";
  // Cancelling does not block later input: the same translator takes a new press at once, this
  // time from a finger.
  ASSERT_TRUE(translator.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), kPlain));
  EXPECT_TRUE(translator.CancelPointer());
  EXPECT_FALSE(translator.Translate(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), kPlain));
}

TEST(SdlEventTranslator, FocusIsReportedOnlyWhenItChanges) {
  struct Step {
    Uint8 window_event;
    int expected;  // -1: nothing, 0: lost, 1: gained
  };
  // Losing focus and being minimised both count as lost, and restoring and gaining focus both as
  // gained. SDL may send either of a pair first, so both orders are tried, and the second of each
  // pair gives nothing because the state has already changed.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, -1},  // a window starts focused
      {SDL_WINDOWEVENT_FOCUS_LOST, 0},     {SDL_WINDOWEVENT_MINIMIZED, -1},
      {SDL_WINDOWEVENT_RESTORED, 1},       {SDL_WINDOWEVENT_FOCUS_GAINED, -1},
      {SDL_WINDOWEVENT_MINIMIZED, 0},      {SDL_WINDOWEVENT_FOCUS_LOST, -1},
      {SDL_WINDOWEVENT_FOCUS_GAINED, 1},   {SDL_WINDOWEVENT_MOVED, -1},
  };
  // Shared by all the steps, so each expected value depends on the steps before it; reordering the
  // table changes the answers.
  SdlEventTranslator translator;
  for (size_t i = 0; i < std::size(steps); ++i) {
    auto event = translator.Translate(WindowEvent(steps[i].window_event), kPlain);
    if (steps[i].expected < 0) {
      EXPECT_FALSE(event) << "step " << i;
      // There is no event to look into, so the checks on its kind and value are skipped.
      continue;
    }
    ASSERT_TRUE(event) << "step " << i;
    EXPECT_EQ(event->kind, AppEventKind::FocusChanged);
    EXPECT_EQ(event->value, steps[i].expected == 1) << "step " << i;
  }
}

TEST(SdlEventTranslator, LifecycleQuitResizeAndFullscreenKey) {
  struct Case {
    SDL_Event event;
    AppEventKind kind;
    // Carries meaning for PauseChanged, true on entering the background and false on return; the
    // other kinds here are expected to leave it false.
    bool value;
  };
  SDL_Event f11 = Plain(SDL_KEYDOWN);
  f11.key.keysym.sym = SDLK_F11;
  const Case cases[] = {
      {Plain(SDL_QUIT), AppEventKind::Quit, false},
      {Plain(SDL_APP_WILLENTERBACKGROUND), AppEventKind::PauseChanged, true},
      {Plain(SDL_APP_DIDENTERFOREGROUND), AppEventKind::PauseChanged, false},
      {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), AppEventKind::Resized, false},
      {f11, AppEventKind::ToggleFullscreen, false},
  };
  SdlEventTranslator translator;
  for (const Case& c : cases) {
    auto event = translator.Translate(c.event, kPlain);
    ASSERT_TRUE(event) << c.event.type;
    EXPECT_EQ(event->kind, c.kind) << c.event.type;
    EXPECT_EQ(event->value, c.value) << c.event.type;
  }
  SDL_Event held = f11;
  // SDL sets repeat on the key-down events it sends while a key stays held. This copy differs from
  // f11 in nothing else, so the flag alone makes the translator drop it.
  held.key.repeat = 1;
  EXPECT_FALSE(translator.Translate(held, kPlain)) << "a held key toggles once";
}

TEST(SdlEventTranslator, EscAndThePhonesBackKeyAreTheBackKeyOncePerPress) {
  SdlEventTranslator translator;
  // SDLK_AC_BACK is the key SDL reports for Android's back button. Both keys go through one
  // translator, so the second also shows that an earlier press and release leave nothing behind to
  // block it.
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SDL_Event press = Plain(SDL_KEYDOWN);
    press.key.keysym.sym = key;
    const std::optional<AppEvent> event = translator.Translate(press, kPlain);
    ASSERT_TRUE(event) << key;
    EXPECT_EQ(event->kind, AppEventKind::Back) << key;
    SDL_Event held = press;
    held.key.repeat = 1;
    EXPECT_FALSE(translator.Translate(held, kPlain)) << "a held key closes one thing, not all: " << key;
    // The release gives nothing, so a whole press, repeats included, makes exactly one Back event.
    SDL_Event lifted = Plain(SDL_KEYUP);
    lifted.key.keysym.sym = key;
    EXPECT_FALSE(translator.Translate(lifted, kPlain)) << key;
  }
}

}  // namespace
}  // namespace lagoon
