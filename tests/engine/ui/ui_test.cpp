// UI layout: canvas fitting, anchors and pivot against world (screen-pixel) positions,
// hit tests, screen-to-canvas conversion, layouts loaded from scene data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/scene_loader.h"
#include "engine/data/state_dump.h"
#include "engine/register.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace lagoon {
namespace {

// Compares the axes separately with non-fatal checks, so one bad point reports both x and y. A
// failure is logged at these lines, not at the caller's, which is why the looping tests add
// SCOPED_TRACE. The default tolerance absorbs float rounding in pixels or canvas units.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The tests fill this by position: anchor min, anchor max, pivot, size, anchored position. All
// five fields are Vec2, so reordering them would still compile and silently change each case. With
// the defaults it is a 100 x 100 element centred on its parent.
struct Layout {
  Vec2 anchor_min{0.5f};
  Vec2 anchor_max{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100.0f};
  Vec2 anchored{0.0f};
};

// Holds a scene with one canvas drawn at 2 pixels per unit, which is why expected world positions
// are mostly twice the unit values.
class UiTest : public ::testing::Test {
 protected:
  // A canvas fitted by width to a screen twice the reference size: scale factor 2.
  UiTest() {
    // The size has to be in place before the canvas is added: tests read the scale factor and
    // positions without stepping the scene first.
    Screen(Vec2(2160, 3840));
    GameObject& object = scene_.CreateObject("Canvas");
    canvas_rect_ = object.AddComponent<RectTransform>();
    canvas_ = object.AddComponent<Canvas>();
  }
  // Changes only the size the platform reports. The canvas that already exists takes it up on the
  // next Step or Refresh, so tests call one of these before checking positions.
  void Screen(Vec2 size) { scene_.GetServices().platform.screen_size = size; }
  // Builds an element under the given parent, or directly under the canvas when there is none. The
  // anchors, pivot and size are set before the anchored position, which is measured from them.
  RectTransform& Element(const Layout& layout, RectTransform* parent = nullptr) {
    GameObject& object = scene_.CreateObject("Element", parent != nullptr ? &parent->Owner() : &canvas_->Owner());
    auto& rect = *object.AddComponent<RectTransform>();
    rect.SetAnchorMin(layout.anchor_min);
    rect.SetAnchorMax(layout.anchor_max);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.size);
    rect.SetAnchoredPosition(layout.anchored);
    return rect;
  }

  // Declared before scene_, which is constructed with it: members are built in this order and
  // destroyed in reverse, so the log outlives the scene.
  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
  RectTransform* canvas_rect_ = nullptr;
  Canvas* canvas_ = nullptr;
};

// The blend between width and height is geometric. For 1080 x 2340 the width ratio is 1 and the
// height ratio 2340 / 1920 = 1.21875; a match of 0.5 gives the square root of their product,
// 1.10397, not the average 1.109. A match of 7 counts as 1, and an empty screen gives 1 instead of
// 0.
TEST_F(UiTest, ScaleFactorFitsTheReferenceByWidthHeightOrBlend) {
  const Vec2 reference(1080, 1920);
  const struct {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {Vec2(1080, 1920), 0.0f, 1.0f},         {Vec2(1080, 2340), 0.0f, 1.0f},
      {Vec2(1080, 2340), 1.0f, 1.21875f},     {Vec2(1080, 2340), 0.5f, 1.1039701f},
      {Vec2(2160, 3840), 0.3f, 2.0f},         {Vec2(540, 1920), 0.5f, 0.70710678f},
      {Vec2(720, 1280), 0.0f, 0.6666667f},    {Vec2(2340, 1080), 1.0f, 0.5625f},
      {Vec2(1080, 2340), 7.0f, 1.21875f},     {Vec2(0, 0), 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, reference, c.match), c.scale, 1e-5f);
  }
}

TEST_F(UiTest, CanvasCoversTheScreenAndRefitsWhenItChanges) {
  EXPECT_EQ(canvas_->scale_factor, 2.0f);
  // The canvas object sits at the middle of the screen in pixels, and its scale of 2 turns its
  // 1080 x 1920 units into 2160 x 3840 pixels.
  EXPECT_EQ(canvas_->Owner().Position(), Vec3(1080, 1920, 0));
  EXPECT_EQ(canvas_->Owner().LocalScale(), Vec3(2.0f));
  EXPECT_EQ(canvas_rect_->Rect().size, Vec2(1080, 1920));
  const auto corners = canvas_rect_->WorldCorners();
  EXPECT_EQ(corners[0], Vec3(0, 0, 0));
  EXPECT_EQ(corners[2], Vec3(2160, 3840, 0));

  Screen(Vec2(1080, 2340));
  scene_.Step(1.0 / 60);
  // Fitted by width, 1080 / 1080 gives scale 1, and the taller screen shows up as extra canvas
  // height: 2340 units instead of 1920.
  EXPECT_EQ(canvas_->scale_factor, 1.0f);
  EXPECT_EQ(canvas_->Owner().Position(), Vec3(540, 1170, 0));
  EXPECT_EQ(canvas_rect_->Rect().size, Vec2(1080, 2340));
}

TEST_F(UiTest, AnchoredPositionAndWorldPositionAreOneValue) {
  // Canvas: 1080 x 1920 units drawn at 2 pixels each.
  const struct {
    const char* name;
    Layout layout;
    Vec2 world;
  } cases[] = {
      {"centre", {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(100), Vec2(100, -50)}, Vec2(1280, 1820)},
      {"bottom-left corner", {Vec2(0), Vec2(0), Vec2(0), Vec2(100), Vec2(10, 20)}, Vec2(20, 40)},
      {"top-right corner", {Vec2(1), Vec2(1), Vec2(1), Vec2(100), Vec2(-10, -20)}, Vec2(2140, 3800)},
      {"top edge, pivot below", {Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 0), Vec2(50), Vec2(0, -100)}, Vec2(1080, 3640)},
      {"stretched over the right half", {Vec2(0.5f, 0), Vec2(1, 1), Vec2(0, 0.5f), Vec2(0), Vec2(5, 0)}, Vec2(1090, 1920)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& rect = Element(c.layout);
    ExpectNear(Vec2(rect.Owner().Position()), c.world);
    EXPECT_EQ(rect.Owner().Position().z, 0.0f);
    ExpectNear(rect.AnchoredPosition(), c.layout.anchored);
    // And back: moving the object by world position moves its anchored position.
    rect.Owner().SetPosition(Vec3(c.world + Vec2(60, -30), 0));
    // A move of (60, -30) pixels at 2 pixels per unit is (30, -15) units.
    ExpectNear(rect.AnchoredPosition(), c.layout.anchored + Vec2(30, -15));
  }
}

TEST_F(UiTest, ChildrenAnchorToTheirParentsRectangle) {
  RectTransform& panel = Element({Vec2(0), Vec2(0), Vec2(0), Vec2(200, 100), Vec2(40, 60)});
  RectTransform& badge = Element({Vec2(1), Vec2(1), Vec2(0.5f), Vec2(20), Vec2(-10, 0)}, &panel);
  // Panel corner at canvas (40, 60) + (200, 100) = (240, 160) units; badge 10 units left of it.
  ExpectNear(Vec2(badge.Owner().Position()), Vec2(460, 320));
  // With anchors on opposite corners the size is added to the parent's: 200 - 20 = 180 wide and
  // 100 - 10 = 90 high.
  RectTransform& fill = Element({Vec2(0), Vec2(1), Vec2(0.5f), Vec2(-20, -10), Vec2(0)}, &panel);
  EXPECT_EQ(fill.Rect().size, Vec2(180, 90));
}

TEST_F(UiTest, LayoutChangesKeepAnchoredPositions) {
  RectTransform& corner = Element({Vec2(1), Vec2(1), Vec2(1), Vec2(100), Vec2(-10, -20)});
  RectTransform& panel = Element({Vec2(0), Vec2(0), Vec2(0), Vec2(200, 100), Vec2(0)});
  RectTransform& badge = Element({Vec2(1), Vec2(1), Vec2(0.5f), Vec2(20), Vec2(0)}, &panel);

  panel.SetSize(Vec2(300, 150));  // the badge stays on the grown panel's corner
  EXPECT_EQ(panel.Rect().size, Vec2(300, 150));
  // The panel's pivot is its bottom-left corner, so growing moves only the far edges. Its
  // top-right corner is now at (300, 150) units, or (600, 300) pixels.
  ExpectNear(Vec2(badge.Owner().Position()), Vec2(600, 300));
  ExpectNear(badge.AnchoredPosition(), Vec2(0));

  corner.SetAnchorMin(Vec2(0));  // now stretched from the bottom-left: its pivot follows
  corner.SetAnchorMax(Vec2(0));
  ExpectNear(corner.AnchoredPosition(), Vec2(-10, -20));
  // The same offset of (-10, -20) units now counts from the canvas's bottom-left corner, which
  // puts the pivot off the screen.
  ExpectNear(Vec2(corner.Owner().Position()), Vec2(-20, -40));
  corner.SetAnchorMin(Vec2(1));
  corner.SetAnchorMax(Vec2(1));

  Screen(Vec2(1080, 2340));  // scale factor 1, canvas 1080 x 2340 units
  scene_.Step(1.0 / 60);
  ExpectNear(corner.AnchoredPosition(), Vec2(-10, -20));
  // The top-right corner is now (1080, 2340) at scale 1, less the offset of (10, 20).
  ExpectNear(Vec2(corner.Owner().Position()), Vec2(1070, 2320));
  ExpectNear(Vec2(badge.Owner().Position()), Vec2(300, 150));
}

TEST_F(UiTest, SizeWithCurrentAnchorsSetsTheRectangleWhateverTheAnchors) {
  RectTransform& bar = Element({Vec2(0, 0.5f), Vec2(1, 0.5f), Vec2(0.5f), Vec2(-100, 30), Vec2(0)});
  // The anchors span the full 1080 units across, so a size delta of -100 leaves 980.
  EXPECT_EQ(bar.Rect().size, Vec2(980, 30));
  bar.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 304);
  bar.SetSizeWithCurrentAnchors(RectAxis::Vertical, 256);
  EXPECT_EQ(bar.Rect().size, Vec2(304, 256));
  // The stretched axis stores the difference from the anchor span, 304 - 1080 = -776; vertically
  // the anchors coincide, so the delta is the height itself.
  EXPECT_EQ(bar.SizeDelta(), Vec2(304 - 1080, 256));
}

TEST_F(UiTest, ContainsScreenPointTestsTheRectangleInPixels) {
  // 100 x 50 units, pivot bottom-left at canvas centre + (10, 10) units: pixels (1100, 1940) to (1300, 2040).
  RectTransform& rect = Element({Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 50), Vec2(10, 10)});
  // Corners run clockwise from the bottom-left: top-left, top-right, bottom-right.
  const auto corners = rect.WorldCorners();
  EXPECT_EQ(corners[0], Vec3(1100, 1940, 0));
  EXPECT_EQ(corners[1], Vec3(1100, 2040, 0));
  EXPECT_EQ(corners[2], Vec3(1300, 2040, 0));
  EXPECT_EQ(corners[3], Vec3(1300, 1940, 0));
  // Points exactly on a corner count as inside; one pixel beyond an edge does not.
  const struct {
    Vec2 point;
    bool inside;
  } cases[] = {{Vec2(1200, 1990), true},  {Vec2(1100, 1940), true},  {Vec2(1300, 2040), true},
               {Vec2(1099, 1990), false}, {Vec2(1200, 2041), false}, {Vec2(0, 0), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(rect.ContainsScreenPoint(c.point), c.inside);
  }
  // A quarter turn counterclockwise makes the 200-pixel side point up and the 100-pixel side point
  // left, covering x 1000 to 1100 and y 1940 to 2140.
  rect.Owner().SetLocalEuler(Vec3(0, 0, 90));  // turned about its pivot: now left of and above it
  EXPECT_TRUE(rect.ContainsScreenPoint(Vec2(1050, 2100)));
  EXPECT_FALSE(rect.ContainsScreenPoint(Vec2(1200, 1990)));
  // The point tested next is the pivot itself, which the flattened rectangle still touches, so
  // this checks that zero area contains nothing.
  rect.Owner().SetLocalScale(Vec3(0, 1, 1));  // squashed flat: nothing is inside
  EXPECT_FALSE(rect.ContainsScreenPoint(Vec2(1100, 1940)));
}

TEST_F(UiTest, MarkerPlacedAtTheCanvasLocalPointLandsUnderTheScreenPoint) {
  for (Vec2 screen : {Vec2(2160, 3840), Vec2(1080, 2340), Vec2(1440, 1080)}) {
    Screen(screen);
    // Refits the canvas at once, without a step, before the marker is placed on it.
    canvas_->Refresh();
    RectTransform& marker = Element({});
    // The last point lies outside each of the screens: the conversion must carry on past the edges
    // rather than clamp.
    for (Vec2 p : {Vec2(0, 0), Vec2(123.5f, 987.25f), screen, Vec2(-50, 4000)}) {
      SCOPED_TRACE(testing::Message() << "screen " << screen.x << "x" << screen.y << " point " << p.x << "," << p.y);
      // The default marker is anchored at the canvas centre, so the local point is an offset from
      // there. On the 1080 x 2340 screen, at scale 1, pixel (0, 0) becomes (-540, -1170).
      marker.SetAnchoredPosition(ScreenToCanvasLocal(*canvas_rect_, p));
      ExpectNear(Vec2(marker.Owner().Position()), p, 1e-2f);
    }
  }
}

TEST_F(UiTest, LoadedElementsTakeTheirPositionsWhenTheCanvasWakes) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  // Set before loading, because the canvas fits itself as it wakes and no step follows.
  Screen(Vec2(1080, 1920));
  const char* scene = R"({"objects": [
    {"name": "Screen", "components": {"RectTransform": {}, "Canvas": {"match_width_or_height": 1, "world_camera": null}}, "children": [
      {"name": "Icon", "components": {"RectTransform": {"anchor_min": [1, 1], "anchor_max": [1, 1],
                                                        "anchored_position": [-100, -50]}}},
      {"name": "Heart", "active": false, "components": {"RectTransform": {"anchored_position": [0, 300]}}}]}]})";
  ASSERT_TRUE(LoadSceneText(scene_, registry, scene, "ui.json").Ok());
  GameObject* icon = scene_.FindByPath("Screen/Icon");
  GameObject* heart = scene_.FindByPath("Screen/Heart");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(heart, nullptr);
  // At scale 1 the icon is at (1080 - 100, 1920 - 50). The heart, though inactive, is placed too:
  // 300 above the centre at (540, 960).
  EXPECT_EQ(icon->Position(), Vec3(980, 1870, 0));
  EXPECT_EQ(heart->Position(), Vec3(540, 1260, 0));
  // Game code moves the hidden heart and then shows it: waking does not undo the move.
  heart->SetPosition(Vec3(10, 20, 0));
  heart->SetActive(true);
  // Measured from the centre anchor, this point is (10 - 540, 20 - 960) = (-530, -940), the value
  // the dump has to give.
  EXPECT_EQ(heart->Position(), Vec3(10, 20, 0));
  // The dump shows where the element is, not where it started.
  EXPECT_EQ(DumpFields(*heart->GetComponent<RectTransform>())["anchored_position"],
            nlohmann::ordered_json::array({-530, -940}));
}

// The canvas names its camera by type: an object without one is a load error, a camera binds.
TEST_F(UiTest, CanvasWorldCameraMustBeACamera) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  const char* wrong = R"({"objects": [{"name": "Lamp"},
    {"name": "Screen", "components": {"Canvas": {"world_camera": "Lamp"}}}]})";
  // Lamp does exist, so the load must fail over the missing component and not over an unknown
  // name.
  const Status failed = LoadSceneText(scene_, registry, wrong, "ui.json");
  EXPECT_FALSE(failed.Ok());
  EXPECT_THAT(failed.Error(), ::testing::HasSubstr("has no Camera component"));

  // A separate scene, since scene_ already holds the fixture's canvas, which the search by type
  // below could return instead of the loaded one.
  Scene other(log_);
  const char* right = R"({"objects": [{"name": "Eye", "components": {"Camera": {}}},
    {"name": "Screen", "components": {"Canvas": {"world_camera": "Eye"}}}]})";
  ASSERT_TRUE(LoadSceneText(other, registry, right, "ui.json").Ok());
  auto* canvas = other.FindComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->world_camera.Object(), other.FindByName("Eye"));
  EXPECT_EQ(canvas->world_camera->TypeName(), "Camera");
}

TEST_F(UiTest, AnchorTweenMovesTheObject) {
  RectTransform& rect = Element({Vec2(0), Vec2(0), Vec2(0.5f), Vec2(100), Vec2(10, 10)});
  scene_.System<TweenSystem>().AnchorPos(rect, Vec2(110, 60), 1.0f);
  // 70 steps of 1/60 second come to about 1.17 seconds, past the tween's one second, so the
  // element should be resting at its target.
  for (int i = 0; i < 70; ++i) scene_.Step(1.0 / 60);
  ExpectNear(rect.AnchoredPosition(), Vec2(110, 60));
  ExpectNear(Vec2(rect.Owner().Position()), Vec2(220, 120));
}

}  // namespace
}  // namespace lagoon
