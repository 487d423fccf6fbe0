// Input: pointer events queued between frames become one state per frame (phases, position,
// the mouse-style queries); the router hands each press to a button, a scene object or the
// play area.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/play_area.h"
#include "engine/input/pointer_handler.h"
#include "engine/input/pointer_router.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace lagoon {
namespace {

// One pointer call to replay. `at` can be left out for 'c', since PointerCancel takes no position.
struct Event {
  char kind;  // 'd'own, 'm'ove, 'u'p, 'c'ancel
  Vec2 at{0.0f};
};

// One row of a case: what to queue, then the state Input must report after the BeginFrame that
// follows.
struct Frame {
  std::vector<Event> queued;  // before the frame begins
  bool touching;
  // Stationary is also the phase expected when nothing touches, so `touching` is needed to tell a
  // still finger from no finger.
  TouchPhase phase;
  Vec2 position;
  const char* mouse;          // GetMouseButtonDown, GetMouseButton, GetMouseButtonUp: "DHU" or '-'
};

// Replays an event through the Input call for its kind. A character outside the four cases is
// silently dropped.
void Queue(Input& input, const Event& event) {
  switch (event.kind) {
    case 'd': input.PointerDown(event.at); break;
    case 'm': input.PointerMove(event.at); break;
    case 'u': input.PointerUp(event.at); break;
    case 'c': input.PointerCancel(); break;
  }
}

// Packs the three queries into one string in fixed places, so a frame's whole button state is
// compared at once: a press frame reads "DH-", an ending frame "--U".
std::string Mouse(const Input& input) {
  return std::string(input.GetMouseButtonDown() ? "D" : "-") + (input.GetMouseButton() ? "H" : "-") +
         (input.GetMouseButtonUp() ? "U" : "-");
}

constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kStill = TouchPhase::Stationary;
constexpr TouchPhase kEnded = TouchPhase::Ended;
constexpr TouchPhase kCanceled = TouchPhase::Canceled;

TEST(InputTest, QueuedEventsBecomeOneStatePerFrame) {
  // All four points differ, so the expected position shows which queued event supplied it.
  const Vec2 a(10, 20), b(15, 25), c(30, 40), d(31, 41);  // pointer positions
  // A frame takes in at most one press or one release. With 'd' at a and 'u' at b queued together,
  // the first BeginFrame reports Began at a; the next, with nothing new queued, reports Ended at
  // b. Moves are folded instead: 'm' b and 'm' c in one frame give a single Moved at c.
  const struct {
    const char* name;
    std::vector<Frame> frames;
  } cases[] = {
      {"press, hold still, move, release",
       {{{{'d', a}}, true, kBegan, a, "DH-"},
        {{}, true, kStill, a, "-H-"},
        {{{'m', b}, {'m', c}}, true, kMoved, c, "-H-"},
        {{}, true, kStill, c, "-H-"},
        {{{'u', d}}, true, kEnded, d, "--U"},
        {{}, false, kStill, d, "---"}}},
      {"press and release in one frame take two",
       {{{{'d', a}, {'u', b}}, true, kBegan, a, "DH-"},
        {{}, true, kEnded, b, "--U"},
        {{}, false, kStill, b, "---"}}},
      {"moves after the press wait for the next frame",
       {{{{'m', d}, {'d', a}, {'m', b}, {'m', c}}, true, kBegan, a, "DH-"},
        {{}, true, kMoved, c, "-H-"},
        {{}, true, kStill, c, "-H-"}}},
      {"a move and the release in one frame end at the release point",
       {{{{'d', a}}, true, kBegan, a, "DH-"},
        {{{'m', b}, {'u', c}}, true, kEnded, c, "--U"}}},
      {"two taps in one frame",
       {{{{'d', a}, {'u', b}, {'d', c}, {'u', d}}, true, kBegan, a, "DH-"},
        {{}, true, kEnded, b, "--U"},
        {{}, true, kBegan, c, "DH-"},
        {{}, true, kEnded, d, "--U"},
        {{}, false, kStill, d, "---"}}},
      {"hovering moves the pointer without a touch",
       {{{{'m', b}}, false, kStill, b, "---"}}},
      {"a stray release and a second press are only moves",
       {{{{'u', a}}, false, kStill, a, "---"},
        {{{'d', b}}, true, kBegan, b, "DH-"},
        {{{'d', c}}, true, kMoved, c, "-H-"}}},
      {"a canceled touch ends without a release point",
       {{{{'d', a}}, true, kBegan, a, "DH-"},
        {{{'c'}}, true, kCanceled, a, "--U"},
        {{}, false, kStill, a, "---"}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh Input per case, because state and leftover events carry over from one BeginFrame to
    // the next.
    Input input;
    for (size_t i = 0; i < test.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const Frame& frame = test.frames[i];
      for (const Event& event : frame.queued) Queue(input, event);
      input.BeginFrame();
      EXPECT_EQ(input.Touching(), frame.touching);
      EXPECT_EQ(input.Phase(), frame.phase);
      EXPECT_EQ(input.Position(), frame.position);
      EXPECT_EQ(Mouse(input), frame.mouse);
    }
  }
}

TEST(InputTest, FloodsOfEventsKeepOneTransitionPerFrame) {
  Input input;
  // The fixed seed makes a failing sequence repeat on the next run.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> kind(0, 3);
  bool held = false;
  // 200 frames of far more than any finger can do, in any order; then the queue drains
  // (each frame takes at least one event) and a last release.
  for (int frame = 0; frame < 250; ++frame) {
    const int burst = frame < 200 ? 100 : 0;
    // The number drawn, 0 to 3 with both ends included, indexes the literal "dmuc", so presses,
    // moves, releases and cancels are equally likely and come in orders no device would produce.
    for (int i = 0; i < burst; ++i) Queue(input, Event{"dmuc"[kind(rng)], Vec2(static_cast<float>(i), 1.0f)});
    // This release comes after 40 frames without new events. Ten BeginFrame calls, this frame's
    // included, remain for it to take effect before the final checks.
    if (frame == 240) input.PointerUp(Vec2(0.0f));
    input.BeginFrame();
    // Each frame's state follows from the last one: a press begins only when released, ends
    // only when held.
    switch (input.Phase()) {
      case TouchPhase::Began: EXPECT_FALSE(held); break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: EXPECT_TRUE(held); break;
      case TouchPhase::Moved:
      // With no transition, touching must agree with the held state of the frame before.
      case TouchPhase::Stationary: EXPECT_EQ(input.Touching(), held); break;
    }
    // Read after the checks, so the next frame compares against this one. GetMouseButton is
    // already false on an ending frame although Touching is still true, which makes it the right
    // value to carry over.
    held = input.GetMouseButton();
  }
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_FALSE(input.Touching());
}

// ---------------------------------------------------------------------------------------
// Routing

// Writes each call it receives into a shared journal: "label:operation".
class Probe : public Component {
  LAGOON_COMPONENT(Probe)

 public:
  // Uses the name of the probe's own object as the label, and needs `journal` set first; MakeProbe
  // does that.
  void Note(std::string what) { journal->push_back(Owner().Name() + ":" + what); }
  // Not owned: it points at the fixture's journal_.
  std::vector<std::string>* journal = nullptr;
};

// Drives a real scene, physics world and router frame by frame. Tests queue pointer events, call
// Frame() and read in journal_ which bound operations ran, and in what order.
class RouterTest : public ::testing::Test {
 protected:
  RouterTest() {
    // Bind looks this entry up by the same two names, so it must be registered before any binding
    // is made.
    registry_.Register<Probe>().Operation("Note", &Probe::Note);
    scene_.GetServices().platform.screen_size = Vec2(1080, 1920);
    scene_.GetServices().physics = &physics_;
    scene_.SetPhaseHook(FramePhase::Physics, [this] { physics_.Step(1.0 / 60); });
    scene_.SetPhaseHook(FramePhase::Input, [this] {
      // BeginFrame must come before Route, or the router would act on the previous frame's state.
      input_.BeginFrame();
      router_.Route();
    });
    GameObject& canvas = scene_.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();  // scale 1: canvas units are pixels, origin at the centre
    canvas_ = &canvas;
  }
  // physics_ is declared after scene_ and so is destroyed before it. Clearing the service here,
  // before any member goes, keeps the scene from holding a dangling pointer while it is torn down.
  ~RouterTest() override { scene_.GetServices().physics = nullptr; }

  // Calls Probe.Note(what) on `target`.
  void Bind(EventBinding& binding, Probe& target, const std::string& what) {
    EventCall call;
    call.target_path = target.Owner().Path();
    call.component = "Probe";
    call.operation = "Note";
    call.args = {what};
    // The target and the operation are filled in directly, next to the names that describe them.
    call.target = Handle<GameObject>(&target.Owner());
    // Points into registry_, which is declared before scene_ and therefore outlives the bindings
    // held by the scene's components. `at` throws if the operation was never registered.
    call.info = &registry_.Find("Probe")->operations.at("Note");
    binding.calls.push_back(std::move(call));
  }
  Probe& MakeProbe(const char* name, GameObject* parent = nullptr) {
    auto* probe = scene_.CreateObject(name, parent).AddComponent<Probe>();
    probe->journal = &journal_;
    return *probe;
  }
  // A UI element of `size` pixels centred on `centre` (screen pixels).
  GameObject& Element(const char* name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& object = scene_.CreateObject(name, parent != nullptr ? parent : canvas_);
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    // The position is absolute even for a nested element: the scroll tests' Slot is placed at
    // (540, 1160) inside Content and is pressed at that same point.
    object.SetPosition(Vec3(centre, 0.0f));
    return object;
  }
  Button& MakeButton(const char* name, Vec2 centre, Vec2 size = Vec2(100), GameObject* parent = nullptr) {
    GameObject& object = Element(name, centre, size, parent);
    // The four sprite names differ, so CurrentSprite() tells which state the button shows;
    // "normal" is the one shown when no other state applies.
    object.AddComponent<Image>()->sprite = "normal";
    auto* button = object.AddComponent<Button>();
    button->pressed_sprite = "pressed";
    button->selected_sprite = "selected";
    button->disabled_sprite = "disabled";
    // The probe sits on a child object that shares the button's name, so a click on "ok" is
    // journaled as "ok:click".
    Bind(button->on_click, MakeProbe(name, &object), "click");
    return *button;
  }
  PlayArea& MakePlayArea() {
    auto* area = scene_.CreateObject("Water").AddComponent<PlayArea>();
    // The probe has its own lower-case object, so entries read "water:press" and not
    // "Water:press".
    Probe& probe = MakeProbe("water");
    Bind(area->on_press, probe, "press");
    Bind(area->on_move, probe, "move");
    Bind(area->on_release, probe, "release");
    return *area;
  }
  void Frame() { scene_.Step(1.0 / 60); }
  // Takes two frames because a press and release queued together are reported as Began in one
  // frame and Ended in the next.
  void Tap(Vec2 at) {
    input_.PointerDown(at);
    input_.PointerUp(at);
    Frame();
    Frame();
  }

  ComponentRegistry registry_;
  std::vector<std::string> journal_;
  Log log_;
  // The members below are built in this order: the physics world needs the scene, and the router
  // needs the scene and the input.
  Scene scene_{log_, LocalDateTime{0.0}};
  PhysicsWorld physics_{scene_};
  Input input_;
  PointerRouter router_{scene_, input_};
  GameObject* canvas_ = nullptr;
};

using Journal = std::vector<std::string>;

// The button is 100 pixels square around (540, 960), so it spans x 490 to 590 and y 910 to 1010. A
// release at x 700 misses it, while one at (560, 940) counts.
TEST_F(RouterTest, ButtonClicksOnlyWhenReleasedOverItWhileStillUsable) {
  const struct {
    const char* name;
    std::function<void(Button&)> during;  // between the press and the release
    Vec2 release_at;
    bool clicks;
  } cases[] = {
      {"released inside", [](Button&) {}, Vec2(540, 960), true},
      {"released outside", [](Button&) {}, Vec2(700, 960), false},
      {"dragged off and back",
       [this](Button& b) {
         input_.PointerMove(Vec2(900, 100));
         Frame();
         // `pressed` follows the pointer while the press lasts: it drops when the pointer leaves
         // and returns when the pointer does, without a new press.
         EXPECT_FALSE(b.pressed);
         input_.PointerMove(Vec2(560, 940));
         Frame();
         EXPECT_TRUE(b.pressed);
       },
       Vec2(560, 940), true},
      {"made non-interactable", [](Button& b) { b.interactable = false; }, Vec2(540, 960), false},
      {"hidden", [](Button& b) { b.Owner().SetActive(false); }, Vec2(540, 960), false},
      {"destroyed", [this](Button& b) { scene_.Destroy(b.Owner()); }, Vec2(540, 960), false},
      {"canceled", [this](Button&) { input_.PointerCancel(); }, Vec2(540, 960), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal_.clear();
    Button& button = MakeButton("ok", Vec2(540, 960));
    input_.PointerDown(Vec2(545, 955));
    Frame();
    EXPECT_TRUE(button.pressed);
    EXPECT_EQ(button.CurrentSprite(), "pressed");
    Frame();
    c.during(button);
    // Lets the change made by `during` take effect before the release is queued. In the canceled
    // case the touch ends here, and the release that follows is a stray one.
    Frame();
    input_.PointerUp(c.release_at);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(journal_, c.clicks ? Journal{"ok:click"} : Journal{});
    // The destroyed case leaves `button` dangling, so it is read only if its object can still be
    // found. Removing what is left keeps one case's button from lying under the next one's.
    if (GameObject* left = scene_.FindByPath("Canvas/ok")) {
      EXPECT_FALSE(button.pressed);
      scene_.DestroyImmediate(*left);
    }
  }
}

TEST_F(RouterTest, ClickedButtonStaysSelectedUntilThePointerPressesElsewhere) {
  Button& button = MakeButton("ok", Vec2(540, 960));
  Tap(Vec2(540, 960));
  EXPECT_TRUE(button.selected);
  EXPECT_EQ(button.CurrentSprite(), "selected");
  // Nothing lies at (10, 10), so a press on empty space is enough to clear the selection.
  Tap(Vec2(10, 10));
  EXPECT_FALSE(button.selected);
  EXPECT_EQ(button.CurrentSprite(), "normal");
}

TEST_F(RouterTest, DisabledButtonDoesNothingButStillTakesThePress) {
  MakePlayArea();
  Button& button = MakeButton("ok", Vec2(540, 960));
  button.interactable = false;
  EXPECT_EQ(button.CurrentSprite(), "disabled");
  input_.PointerDown(Vec2(540, 960));
  Frame();
  EXPECT_FALSE(button.pressed);
  input_.PointerUp(Vec2(540, 960));
  Frame();
  // An empty journal proves two things: the button did not click, and the play area behind it did
  // not get the press.
  EXPECT_EQ(journal_, Journal{});
}

// Along y 960, "below" spans x 390 to 690, "above" 550 to 650 and "cover" 430 to 470; among these
// siblings the later one lies on top. So x 600 reaches "above", 480 reaches "below", and 450 stops
// at the cover, which has no button to click.
TEST_F(RouterTest, TopMostTargetUnderThePointerWinsAndUiKeepsPressesFromThePlayArea) {
  MakePlayArea();
  MakeButton("below", Vec2(540, 960), Vec2(300));
  Button& above = MakeButton("above", Vec2(600, 960), Vec2(100));
  Element("icon", Vec2(600, 960), Vec2(20), &above.Owner()).AddComponent<Image>();  // part of the button
  // Spans the whole screen above both buttons, so it would swallow their taps if raycast_target
  // were left on.
  Element("glass", Vec2(540, 960), Vec2(1080, 1920)).AddComponent<Image>()->raycast_target = false;
  Element("cover", Vec2(450, 960), Vec2(40)).AddComponent<Image>();
  const struct {
    Vec2 at;
    Journal calls;
  } cases[] = {
      {Vec2(600, 960), {"above:click"}},
      {Vec2(480, 960), {"below:click"}},
      {Vec2(450, 960), {}},  // the cover lies over the lower button
      {Vec2(10, 10), {"water:press", "water:release"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    journal_.clear();
    Tap(c.at);
    EXPECT_EQ(journal_, c.calls);
  }
}

TEST_F(RouterTest, PlayAreaFollowsThePressItsMovesAndItsRelease) {
  MakePlayArea();
  input_.PointerDown(Vec2(100, 100));
  Frame();
  Frame();  // held still: no move
  input_.PointerMove(Vec2(120, 100));
  // Two moves before one frame make one state, hence a single "water:move" for both; the move to x
  // 160 gets a frame of its own and gives the second.
  input_.PointerMove(Vec2(140, 100));
  Frame();
  input_.PointerMove(Vec2(160, 100));
  Frame();
  input_.PointerUp(Vec2(160, 100));
  Frame();
  Frame();
  EXPECT_EQ(journal_, (Journal{"water:press", "water:move", "water:move", "water:release"}));
}

TEST_F(RouterTest, ProblemsOfTheCalledOperationsAreLogged) {
  Button& button = MakeButton("ok", Vec2(540, 960));
  button.on_click.calls[0].args.push_back("extra");  // Note takes one argument
  Tap(Vec2(540, 960));
  // A mismatched argument list must show up as exactly one log line naming the operation.
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_NE(log_.Lines()[0].find("Probe.Note"), std::string::npos);
}

TEST_F(RouterTest, SceneObjectUnderThePointerIsPressedHeldAndReleased) {
  MakePlayArea();
  GameObject& eye = scene_.CreateObject("Camera");
  eye.SetTag(Camera::kMainTag);
  eye.SetPosition(Vec3(0, 0, -10));
  eye.AddComponent<Camera>();
  // The handler sits on the parent; the collider on its child is what the ray hits.
  GameObject& dolphin = scene_.CreateObject("dolphin");
  auto* handler = dolphin.AddComponent<PointerHandler>();
  Probe& probe = MakeProbe("probe");
  Bind(handler->on_press, probe, "press");
  Bind(handler->on_held, probe, "held");
  Bind(handler->on_release, probe, "release");
  GameObject& body = scene_.CreateObject("body", &dolphin);
  body.SetPosition(Vec3(0, 0, 5));
  body.AddComponent<SphereCollider>()->radius = 1.0f;
  GameObject& rock = scene_.CreateObject("rock");  // a collider without a handler
  rock.SetPosition(Vec3(4, 0, 5));
  rock.AddComponent<SphereCollider>()->radius = 1.0f;

  // Seen from the camera at z -10, the sphere of radius 1 centred at z 5 is first met at z 4, so
  // this is the screen point of its front.
  const Vec2 on_body = Vec2(eye.GetComponent<Camera>()->WorldToScreenPoint(Vec3(0, 0, 4)));
  input_.PointerDown(on_body);
  Frame();
  EXPECT_EQ(journal_, Journal{"probe:press"});
  // Unlike the play area's move, "held" is reported for a frame in which the pointer stays still.
  Frame();
  input_.PointerMove(on_body + Vec2(300, 0));  // held, even off the object
  Frame();
  input_.PointerUp(on_body);
  Frame();
  Frame();
  EXPECT_EQ(journal_, (Journal{"probe:press", "probe:held", "probe:held", "probe:release"}));

  journal_.clear();
  // The rock's collider has no handler on it or above it, so the press passes on to the play area
  // instead of being lost.
  Tap(Vec2(eye.GetComponent<Camera>()->WorldToScreenPoint(Vec3(4, 0, 4))));
  EXPECT_EQ(journal_, (Journal{"water:press", "water:release"}));
}

// ---------------------------------------------------------------------------------------
// Scroll views: a 400 x 600 viewport at the screen centre over content 1500 tall, with a
// button in the content.

class ScrollRouterTest : public RouterTest {
 protected:
  // The viewport spans y 660 to 1260, with screen y growing upwards. The content is anchored to
  // its top edge and stretched to its width, so at rest it hangs from 1260 down to -240 and can
  // scroll 1500 - 600 = 900 pixels. The slot button starts out at y 1110 to 1210.
  ScrollRouterTest() {
    GameObject& view = Element("Viewport", Vec2(540, 960), Vec2(400, 600));
    scroll_ = view.AddComponent<ScrollView>();
    GameObject& inner = scene_.CreateObject("Content", &view);
    content_ = inner.AddComponent<RectTransform>();
    content_->SetAnchorMin(Vec2(0.0f, 1.0f));
    content_->SetAnchorMax(Vec2(1.0f, 1.0f));
    content_->SetPivot(Vec2(0.5f, 1.0f));
    content_->SetSizeDelta(Vec2(0.0f, 1500.0f));
    content_->SetAnchoredPosition(Vec2(0.0f));
    scroll_->content = Handle<RectTransform>(content_);
    MakeButton("Slot", Vec2(540, 1160), Vec2(200, 100), &inner);
    Frame();
  }
  // 1260 is the viewport's top, 960 + 300, so this is 0 at rest and grows as the content moves up.
  float Scrolled() const { return content_->WorldCorners()[1].y - 1260.0f; }  // above the viewport's top

  ScrollView* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
};

TEST_F(ScrollRouterTest, AFingerDragsTheContentAndStopsAtTheEnds) {
  // Below the slot button, so the drag starts on plain content.
  input_.PointerDown(Vec2(540, 900));
  Frame();
  input_.PointerMove(Vec2(540, 1100));
  Frame();
  EXPECT_TRUE(scroll_->dragging);
  EXPECT_NEAR(Scrolled(), 200.0f, 1e-3f);
  // The normalized position is 1 at the top and 0 at the bottom; 200 of 900 pixels scrolled leaves
  // about 0.778.
  EXPECT_NEAR(scroll_->NormalizedPosition().y, 1.0f - 200.0f / 900.0f, 1e-5f);
  // Far past the end: it stops with the content's bottom at the viewport's bottom.
  input_.PointerMove(Vec2(540, 2900));
  Frame();
  EXPECT_EQ(scroll_->NormalizedPosition().y, 0.0f);
  EXPECT_NEAR(Scrolled(), 900.0f, 1e-3f);
  input_.PointerUp(Vec2(540, 2900));
  Frame();
  EXPECT_FALSE(scroll_->dragging);
  // And back down past the top.
  input_.PointerDown(Vec2(540, 1200));
  Frame();
  input_.PointerMove(Vec2(540, -3000));
  Frame();
  EXPECT_EQ(scroll_->NormalizedPosition().y, 1.0f);
  EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
}

TEST_F(ScrollRouterTest, ADragThatStartsOnAButtonDoesNotClickIt) {
  input_.PointerDown(Vec2(540, 1160));
  Frame();
  input_.PointerMove(Vec2(540, 1260));
  Frame();
  // The slot has moved up with the content and is now centred on y 1260, right under the pointer.
  // The release is over the button, so it is the drag itself that rules out the click.
  input_.PointerUp(Vec2(540, 1260));
  Frame();
  EXPECT_TRUE(journal_.empty());
  EXPECT_NEAR(Scrolled(), 100.0f, 1e-3f);
  // A tap that barely moves is still a click, and scrolls nothing.
  input_.PointerDown(Vec2(540, 1260));
  Frame();
  // A shift of (1, 2) pixels is too small to count as a drag, so the content stays at 100 and does
  // not go to 102.
  input_.PointerMove(Vec2(541, 1262));
  Frame();
  input_.PointerUp(Vec2(541, 1262));
  Frame();
  EXPECT_EQ(journal_, (Journal{"Slot:click"}));
  EXPECT_NEAR(Scrolled(), 100.0f, 1e-3f);
}

TEST_F(ScrollRouterTest, TheWheelScrollsOnlyTheScrollViewUnderThePointer) {
  scroll_->wheel_step = 150.0f;
  // Starting at the top, a downward notch would show if it were wrongly applied.
  input_.Wheel(Vec2(100, 100), Vec2(0.0f, -1.0f));  // outside the viewport
  Frame();
  EXPECT_EQ(scroll_->NormalizedPosition().y, 1.0f);
  // Two notches at 150 pixels each scroll 300 down. The ten notches back ask for 1500, so they
  // stop at the top.
  input_.Wheel(Vec2(540, 960), Vec2(0.0f, -2.0f));  // two notches towards the user: down
  Frame();
  EXPECT_NEAR(Scrolled(), 300.0f, 1e-3f);
  input_.Wheel(Vec2(540, 960), Vec2(0.0f, 10.0f));
  Frame();
  EXPECT_EQ(scroll_->NormalizedPosition().y, 1.0f);
}

TEST_F(ScrollRouterTest, ContentThatFitsDoesNotMove) {
  // 500 pixels of content in a 600 pixel viewport leave no range to scroll, so neither asking for
  // the bottom nor dragging 200 pixels may shift it.
  content_->SetSizeDelta(Vec2(0.0f, 500.0f));
  scroll_->SetNormalizedPosition(Vec2(0.0f, 0.0f));
  EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
  input_.PointerDown(Vec2(540, 900));
  Frame();
  input_.PointerMove(Vec2(540, 1100));
  Frame();
  EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace lagoon
