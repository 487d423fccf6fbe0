// The command menu's scene wiring and layout: choosing another command while the toy choice
// is open closes it and takes the target ring off the water, and while the whistle's tricks
// are open closes them; on every portrait screen the selection highlight stays on the screen
// and off the neighbouring buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"

#include "game/water/PointManagerScript.h"
#include "tests/game/game_fixture.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

struct OtherCommand {
  const char* label;
  const char* button;
};

class ChoosingAnotherCommand : public GameTest, public ::testing::WithParamInterface<OtherCommand> {};

TEST_P(ChoosingAnotherCommand, ClosesTheToyChoiceAndHidesTheRing) {
  WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play: every button
  LaunchAndStart();
  Game().Wait(2.5);  // past the dolphin's entrance, when the command buttons come on
  GameObject* toy_sub = GetScene().FindByName("ButtonToySub");
  ASSERT_NE(toy_sub, nullptr);
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_TRUE(toy_sub->ActiveSelf());  // the toy choice is open
  const auto* ring = GetScene().FindComponent<PointManagerScript>();
  ASSERT_NE(ring, nullptr);

  ASSERT_EQ(Game().Click(GetParam().button), "");
  Game().Step();
  EXPECT_FALSE(toy_sub->ActiveSelf());
  EXPECT_FALSE(ring->Point->ActiveSelf());
  EXPECT_NE(Game().Click("ButtonBall"), "") << "a closed choice offers no ball";
}

INSTANTIATE_TEST_SUITE_P(Commands, ChoosingAnotherCommand,
                         ::testing::Values(OtherCommand{"food", "ButtonFood"}, OtherCommand{"hand", "ButtonHand"},
                                           OtherCommand{"whistle", "ButtonWhistle"}),
                         testing_support::LabelName{});

// The whistle's tricks open over the toy choice: any other command closes them, as the
// whistle button itself does, and takes the tutorial's "give a command" panel with them.
class ChoosingAnotherCommandOverTheWhistle : public MenuTest, public ::testing::WithParamInterface<OtherCommand> {};

TEST_P(ChoosingAnotherCommandOverTheWhistle, ClosesTheTricksAndTheirTutorialPanel) {
  // The tutorial at its toy milestone, a hundred friend points: the first trick is usable.
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SettingLang", 1);
    s.SetInt("FriendPoint", 100);
    for (int i = 0; i < 3; ++i) s.SetInt("TutorialFlag_" + std::to_string(i), 1);
  });
  LaunchAndStart();
  Game().Wait(2.5);
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  Game().Wait(1.1);  // the panel of the tutorial's whistle step comes up
  ASSERT_TRUE(WhistleSub().ActiveSelf());
  ASSERT_EQ(ShownPanels(), "7");

  ASSERT_EQ(Game().Click(GetParam().button), "");
  Game().Step();
  EXPECT_FALSE(WhistleSub().ActiveSelf());
  EXPECT_EQ(ShownPanels(), "");
  EXPECT_NE(Game().Click("ButtonTrick0"), "") << "closed tricks offer none";
  EXPECT_EQ(Manager().GetTotalWhistle0(), 0);
  EXPECT_EQ(Tutorial().TutorialStep, 7);  // closing goes back no step
}

INSTANTIATE_TEST_SUITE_P(Commands, ChoosingAnotherCommandOverTheWhistle,
                         ::testing::Values(OtherCommand{"food", "ButtonFood"}, OtherCommand{"hand", "ButtonHand"},
                                           OtherCommand{"toy", "ButtonToy"}),
                         testing_support::LabelName{});

// [Highlight layout] --------------------------------------------------------------------

struct Span {
  float left;
  float right;
};

struct HighlightCase {
  const char* label;
  Vec2 screen;
};

// The highlight is a round ring inside its box that spins and breathes: what it can ever
// cover is the circle its box holds, at the largest scale it breathes to.
class SelectionHighlight : public GameTest, public ::testing::WithParamInterface<HighlightCase> {
 protected:
  std::array<Vec3, 4> Corners(const char* name) {
    return GetScene().FindByName(name)->GetComponent<RectTransform>()->WorldCorners();
  }
  Span ButtonSpan(const char* name) {
    const std::array<Vec3, 4> c = Corners(name);
    return {std::min(c[0].x, c[2].x), std::max(c[0].x, c[2].x)};
  }
  // The highlight's reach over a second of its breathing.
  Span HighlightReach() {
    Span reach{1e9f, -1e9f};
    for (int frame = 0; frame < 60; ++frame) {
      Game().Step();
      const std::array<Vec3, 4> c = Corners("ButtonSelect");
      const Vec3 centre = 0.5f * (c[0] + c[2]);
      const float radius = glm::length(Vec2(c[0] - centre)) / std::sqrt(2.0f);  // half the side, however turned
      reach = {std::min(reach.left, centre.x - radius), std::max(reach.right, centre.x + radius)};
    }
    return reach;
  }
};

TEST_P(SelectionHighlight, StaysOnTheScreenAndOffTheNeighbours) {
  WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play: every button
  LaunchAndStart();
  GetScene().GetServices().platform.screen_size = GetParam().screen;
  Game().Wait(2.5);  // past the entrance; the canvas has fitted the new screen
  const std::vector<const char*> row = {"ButtonFood", "ButtonHand", "ButtonToy", "ButtonWhistle"};
  const float width = GetParam().screen.x;
  for (size_t i = 0; i + 1 < row.size(); ++i) {  // the whistle is chosen by its own script
    ASSERT_EQ(Game().Click(row[i]), "") << row[i];
    const Span glow = HighlightReach();
    EXPECT_GE(glow.left, -0.5f) << row[i];
    EXPECT_LE(glow.right, width + 0.5f) << row[i];
    if (i > 0) {
      EXPECT_LE(ButtonSpan(row[i - 1]).right, glow.left + 0.5f) << row[i] << " covers " << row[i - 1];
    }
    EXPECT_LE(glow.right, ButtonSpan(row[i + 1]).left + 0.5f) << row[i] << " covers " << row[i + 1];
  }
  // The whistle's highlight, the toy's size about the whistle, fits too.
  const Span toy_glow = HighlightReach();
  const Span whistle = ButtonSpan("ButtonWhistle");
  const float reach = 0.5f * (toy_glow.right - toy_glow.left);
  const float centre = 0.5f * (whistle.left + whistle.right);
  EXPECT_LE(centre + reach, width + 0.5f);
  EXPECT_LE(ButtonSpan("ButtonToy").right, centre - reach + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, SelectionHighlight,
                         ::testing::Values(HighlightCase{"540 wide", Vec2(540.0f, 1170.0f)},
                                           HighlightCase{"nine by sixteen", Vec2(360.0f, 640.0f)},
                                           HighlightCase{"tall phone", Vec2(1170.0f, 2532.0f)}),
                         testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::testing
