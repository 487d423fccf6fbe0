// The collection book on screens of every shape: the panel stays on the screen, and its
// slots scroll under the finger when they do not fit.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "game/ui/CollectionScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

// A screen size in pixels, width first, and whether the slots are too tall for the viewport at
// that size.
struct BookScreen {
  const char* name;
  Vec2 screen;
  bool scrolls;
};

class BookScroll : public GameTest, public ::testing::WithParamInterface<BookScreen> {};

TEST_P(BookScroll, StaysOnScreenAndScrollsOnlyWhenTheSlotsDoNotFit) {
  LaunchAndStart();
  // The size changes on the running game, and a frame passes before the book opens and another
  // before anything is measured.
  Game().SetScreenSize(GetParam().screen);
  Game().Step();
  // Opens the book through its handler, so the test need not wait for the button to come on.
  GetScene().FindComponent<CollectionScript>()->PushCollectionButton();
  Game().Step();
  const GameObject* panel = GetScene().FindByPath("Canvas/CollectionObj");
  ASSERT_NE(panel, nullptr);
  const auto corners = panel->GetComponent<RectTransform>()->WorldCorners();
  // Corner 0 is at the bottom and corner 1 at the top, with y growing upwards, so these two checks
  // cover the panel's whole height. Its width is not checked.
  EXPECT_GE(corners[0].y, 0.0f);
  EXPECT_LE(corners[1].y, GetParam().screen.y);
  ScrollView* scroll = GetScene().FindComponent<ScrollView>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->HiddenSize().y > 0.0f, GetParam().scrolls) << scroll->HiddenSize().y;

  // A finger drags the slots up from the middle of the viewport.
  const auto view = scroll->Viewport()->WorldCorners();
  // Corners 0 and 2 are diagonal, so halfway between them is the centre of the viewport.
  const Vec2 middle = Vec2(view[0] + view[2]) * 0.5f;
  Game().Press(middle);
  Game().Step();
  // The frame between press and drag lets the press register first; the finger then moves 150
  // pixels up.
  Game().Drag(middle + Vec2(0.0f, 150.0f));
  Game().Step();
  Game().Release();
  Game().Step();
  if (GetParam().scrolls) {
    // A vertical position of 1 is the top of the list, and dragging the slots up lowers it. When
    // everything fits, the position must stay at exactly 1.
    EXPECT_LT(scroll->NormalizedPosition().y, 1.0f);
  } else {
    EXPECT_EQ(scroll->NormalizedPosition().y, 1.0f);
  }
  EXPECT_TRUE(panel->ActiveSelf()) << "a drag on the slots is no click on the close button";
}

INSTANTIATE_TEST_SUITE_P(Screens, BookScroll,
                         ::testing::Values(BookScreen{"tall phone", Vec2(1080, 2340), false},
                                           BookScreen{"tablet", Vec2(1536, 2048), false},
                                           BookScreen{"square window", Vec2(1080, 1080), true},
                                           BookScreen{"small landscape window", Vec2(800, 500), true}),
                         testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::testing
