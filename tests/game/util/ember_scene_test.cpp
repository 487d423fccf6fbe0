// The scene helpers: hierarchy distances both ways, component searches by range, scroll-view
// centring, the content list that skips inactive objects, and rectangle bounds.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/util/EmberExtension.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// root / a / b / c, and root / sibling
class HierarchyTest : public ::testing::Test {
 protected:
  // scene_ is built from log_. Members are initialised in the order they are declared and
  // destroyed in reverse, so log_ must stay first to exist before the scene and outlive it.
  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
  // Each initialiser passes an object created on an earlier line as the parent, so these five
  // lines have to keep their order.
  GameObject& root_ = scene_.CreateObject("root");
  GameObject& a_ = scene_.CreateObject("a", &root_);
  GameObject& b_ = scene_.CreateObject("b", &a_);
  GameObject& c_ = scene_.CreateObject("c", &b_);
  GameObject& sibling_ = scene_.CreateObject("sibling", &root_);
};

// One pair of objects and what both overloads say about it. They agree going down but not going
// up: from c to a the two-argument form answers -1, its value for "not below", while the
// three-argument form reports -2.
struct DistanceCase {
  const char* name;
  const char* from;
  const char* to;
  int32_t one_way;     // GetRelativeHierarchyDistance(from, to)
  bool related;
  int32_t signed_way;  // the three-argument form
};

// Adds the parameter through WithParamInterface because HierarchyTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class DistanceTable : public HierarchyTest, public ::testing::WithParamInterface<DistanceCase> {
 protected:
  // The rows are made before any fixture exists, so they hold names instead of pointers. The
  // lookup is unambiguous because the five names differ.
  GameObject* Named(const char* name) { return scene_.FindByName(name); }
};

TEST_P(DistanceTable, CountsStepsDownAndSignsThemUp) {
  const DistanceCase& row = GetParam();
  EXPECT_EQ(EmberExtension::GetRelativeHierarchyDistance(Named(row.from), Named(row.to)), row.one_way);
  // 99 is no row's answer, so the unrelated pairs also prove that the call overwrites the output
  // with 0 when it returns false.
  int32_t distance = 99;
  EXPECT_EQ(EmberExtension::GetRelativeHierarchyDistance(Named(row.from), Named(row.to), distance), row.related);
  EXPECT_EQ(distance, row.signed_way);
}

// A signed distance of 0 appears both for the same object and for unrelated ones, and only the
// returned bool tells them apart. Siblings share a parent, but neither is above the other, so they
// count as unrelated.
INSTANTIATE_TEST_SUITE_P(Pairs, DistanceTable,
                         ::testing::Values(DistanceCase{"same object", "a", "a", 0, true, 0},
                                           DistanceCase{"child", "root", "a", 1, true, 1},
                                           DistanceCase{"grandchild", "a", "c", 2, true, 2},
                                           DistanceCase{"up to the grandparent", "c", "a", -1, true, -2},
                                           DistanceCase{"siblings", "a", "sibling", -1, false, 0},
                                           DistanceCase{"cousin below a sibling", "sibling", "c", -1, false, 0}),
                         testing_support::LabelName{});

TEST_F(HierarchyTest, NoneIsRelatedToNothing) {
  EXPECT_EQ(EmberExtension::GetRelativeHierarchyDistance(nullptr, &a_), -1);
  EXPECT_EQ(EmberExtension::GetRelativeHierarchyDistance(&a_, nullptr), -1);
  // Starts away from 0 to show that a null object still resets the output.
  int32_t distance = 7;
  EXPECT_FALSE(EmberExtension::GetRelativeHierarchyDistance(&a_, nullptr, distance));
  EXPECT_EQ(distance, 0);
}

// Measured from a_, on_a is at distance 0, on_b at 1 and on_c at 2. The Text on sibling_ is
// outside that branch, so it shows up only in the scene-wide counts at the end.
TEST_F(HierarchyTest, ComponentsInRangeKeepTheirDistanceFromTheNode) {
  Text* on_a = a_.AddComponent<Text>();
  Text* on_b = b_.AddComponent<Text>();
  Text* on_c = c_.AddComponent<Text>();
  c_.SetActive(false);  // inactive ones count too
  sibling_.AddComponent<Text>();
  EXPECT_EQ(*EmberExtension::GetComponentsInRange<Text>(a_, 0, 0), (std::vector<Text*>{on_a}));
  EXPECT_EQ(*EmberExtension::GetComponentsInRange<Text>(a_, 1, 1), (std::vector<Text*>{on_b}));
  // Both ends of the range are inclusive and the nearest component comes first. An upper end of 5
  // is allowed although the branch stops at depth 2.
  EXPECT_EQ(*EmberExtension::GetComponentsInRange<Text>(a_, 1, 5), (std::vector<Text*>{on_b, on_c}));
  // A reversed range or a negative start gives no value at all, which differs from a valid search
  // that finds nothing.
  EXPECT_FALSE(EmberExtension::GetComponentsInRange<Text>(a_, 2, 1).has_value());
  EXPECT_FALSE(EmberExtension::GetComponentsInRange<Text>(a_, -1, 1).has_value());
  EXPECT_EQ(EmberExtension::GetComponentsInScene<Text>(scene_).size(), 4u);
  // root_ carries no Text, so the first hit is the one on a_.
  EXPECT_EQ(EmberExtension::FindComponentOfType<Text>(scene_), on_a);
  EXPECT_EQ(EmberExtension::FindComponentsOfType<Text>(scene_).size(), 4u);
}

// A vertical list: a 400 x 600 viewport, its content 400 x 1500 hanging from the top, and
// items 100 units tall listed downwards.
class ScrollTest : public ::testing::Test {
 protected:
  // Builds the canvas, the viewport and the content from the outside in, since each object needs
  // its parent to exist.
  ScrollTest() {
    scene_.GetServices().platform.screen_size = Vec2(1080, 1920);
    GameObject& canvas = scene_.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    GameObject& view = scene_.CreateObject("Viewport", &canvas);
    viewport_ = view.AddComponent<RectTransform>();
    viewport_->SetSizeDelta(Vec2(400, 600));
    scroll_ = view.AddComponent<ScrollView>();
    GameObject& inner = scene_.CreateObject("Content", &view);
    content_ = inner.AddComponent<RectTransform>();
    // Anchors and pivot all sit at the parent's top left corner, where y = 1 is the top. The
    // anchored position is then the offset of the content's own top left corner, and the content's
    // height extends downwards from it.
    content_->SetAnchorMin(Vec2(0.0f, 1.0f));
    content_->SetAnchorMax(Vec2(0.0f, 1.0f));
    content_->SetPivot(Vec2(0.0f, 1.0f));
    content_->SetSizeDelta(Vec2(400, 1500));
    scroll_->viewport = Handle<RectTransform>(viewport_);
    scroll_->content = Handle<RectTransform>(content_);
  }
  // Adds a 400 x 100 item whose top edge lies `top` units below its parent's top; the parent is
  // the content unless another is given. Upwards is positive, hence the minus sign: 700 becomes y
  // = -700, and the item spans -700 to -800.
  RectTransform& Item(const char* name, float top, GameObject* parent = nullptr) {
    GameObject& object = scene_.CreateObject(name, parent != nullptr ? parent : &content_->Owner());
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchorMin(Vec2(0.0f, 1.0f));
    rect->SetAnchorMax(Vec2(0.0f, 1.0f));
    rect->SetPivot(Vec2(0.0f, 1.0f));
    rect->SetSizeDelta(Vec2(400, 100));
    rect->SetAnchoredPosition(Vec2(0.0f, -top));
    return *rect;
  }
  // How far the content's top lies above the viewport's top, in layout units.
  float Scrolled() const { return content_->WorldCorners()[1].y - viewport_->WorldCorners()[1].y; }

  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
  RectTransform* viewport_ = nullptr;
  RectTransform* content_ = nullptr;
  ScrollView* scroll_ = nullptr;
};

TEST_F(ScrollTest, CenterIsTheMiddleOfTheRectangleFromItsAnchors) {
  RectTransform& centred = Item("centred", 0.0f);
  centred.SetPivot(Vec2(0.5f));
  centred.SetAnchoredPosition(Vec2(30, -70));
  EXPECT_EQ(EmberExtension::GetCenter(centred), Vec2(30, -70));
  RectTransform& corner = Item("corner", 0.0f);
  // With a top left pivot the centre is half the size to the right and down: 10 + 50 = 60 and -20
  // - 20 = -40.
  corner.SetSizeDelta(Vec2(100, 40));
  corner.SetAnchoredPosition(Vec2(10, -20));
  EXPECT_EQ(EmberExtension::GetCenter(corner), Vec2(60, -40));
}

TEST_F(ScrollTest, SetCenterBringsAnItemToTheMiddleOfTheViewport) {
  RectTransform& item = Item("item", 700.0f);  // centre 750 below the content's top
  EmberExtension::SetCenter(scroll_, &item, false, true);
  // (750 - 300) / (1500 - 600) = 0.5 of the way down.
  EXPECT_NEAR(scroll_->NormalizedPosition().y, 0.5f, 1e-6f);
  // The content can travel 1500 - 600 = 900 units, and half of that is 450.
  EXPECT_NEAR(Scrolled(), 450.0f, 1e-3f);
  // Corners 0 and 1 are the two ends of the left edge, so their mean is the vertical middle.
  // Comparing world positions checks the outcome without relying on the scroll view's own
  // normalized value.
  const float item_middle = (item.WorldCorners()[0].y + item.WorldCorners()[1].y) * 0.5f;
  const float view_middle = (viewport_->WorldCorners()[0].y + viewport_->WorldCorners()[1].y) * 0.5f;
  EXPECT_NEAR(item_middle, view_middle, 1e-3f);
}

// The last item's centre is at 1450, which would need a scroll of 1150, so it stops at the limit
// of 900, normalized 0. The first item's centre is at 50, which would need -250, so it stops at 0,
// normalized 1.
TEST_F(ScrollTest, SetCenterStopsAtTheEndsAndOnlyOnTheAxesAsked) {
  RectTransform& first = Item("first", 0.0f);
  RectTransform& last = Item("last", 1400.0f);
  EmberExtension::SetCenter(scroll_, &last, false, true);
  EXPECT_EQ(scroll_->NormalizedPosition().y, 0.0f);
  EXPECT_NEAR(Scrolled(), 900.0f, 1e-3f);
  // With both axes switched off the list has to stay at the bottom, where the previous call left
  // it.
  EmberExtension::SetCenter(scroll_, &first, false, false);
  EXPECT_EQ(scroll_->NormalizedPosition().y, 0.0f);
  EmberExtension::SetCenter(scroll_, &first, false, true);
  EXPECT_EQ(scroll_->NormalizedPosition().y, 1.0f);
  EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
  EmberExtension::SetCenter(nullptr, &first, true, true);  // nothing to do, nothing breaks
}

// Indices run depth first with a parent ahead of its children, and the content itself is index 0.
TEST_F(ScrollTest, ContentAtIndexSkipsInactiveObjectsAndWhatIsBelowThem) {
  RectTransform& a = Item("a", 0.0f);
  RectTransform& hidden = Item("hidden", 100.0f);
  Item("under hidden", 0.0f, &hidden.Owner());
  hidden.Owner().SetActive(false);
  RectTransform& b = Item("b", 200.0f);
  RectTransform& inside_b = Item("inside b", 0.0f, &b.Owner());
  // An object without a rectangle takes no index of its own, but the search still goes on to its
  // children.
  GameObject& plain = scene_.CreateObject("no rectangle", &content_->Owner());
  RectTransform& under_plain = Item("under plain", 0.0f, &plain);
  const std::vector<RectTransform*> expected = {content_, &a, &b, &inside_b, &under_plain};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(EmberExtension::GetContentAtIndex(*scroll_, static_cast<int32_t>(i)), expected[i]) << i;
  }
  // An index equal to the count, or a negative one, gives null.
  EXPECT_EQ(EmberExtension::GetContentAtIndex(*scroll_, static_cast<int32_t>(expected.size())), nullptr);
  EXPECT_EQ(EmberExtension::GetContentAtIndex(*scroll_, -1), nullptr);
}

TEST_F(ScrollTest, RelativeBoundsOfARectangleInItself) {
  const Bounds own = EmberExtension::CalculateRelativeRectBounds(viewport_->Owner(), *viewport_);
  EXPECT_NEAR(own.Size().x, 400.0f, 1e-3f);
  EXPECT_NEAR(own.Size().y, 600.0f, 1e-3f);
  EXPECT_EQ(own.Size().z, 0.0f);
  RectTransform& item = Item("item", 700.0f);
  const Bounds in_view = EmberExtension::CalculateRelativeRectBounds(viewport_->Owner(), item);
  // The bounds are in the viewport's own space, whose origin is its middle, so the centre comes
  // out at y = -450.
  EXPECT_NEAR(in_view.center.y, 300.0f - 750.0f, 1e-3f);  // viewport's top is at +300
  EXPECT_NEAR(in_view.center.x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace lagoon
