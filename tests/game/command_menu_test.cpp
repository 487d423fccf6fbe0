// The command menu's scene wiring: choosing another command while the toy choice is open
// closes it and takes the target ring off the water.
#include <gtest/gtest.h>

#include <string>

#include "game/water/PointManagerScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

struct OtherCommand {
  const char* label;
  const char* button;
};

class ChoosingAnotherCommand : public GameTest, public ::testing::WithParamInterface<OtherCommand> {};

TEST_P(ChoosingAnotherCommand, ClosesTheToyChoiceAndHidesTheRing) {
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
                         ::testing::Values(OtherCommand{"food", "ButtonFood"}, OtherCommand{"hand", "ButtonHand"}),
                         testing_support::LabelName{});

}  // namespace
}  // namespace lagoon::testing
