// The food button at an empty meter: it stays disabled while the meter holds less than a fish,
// but a press on it opens the refill offer, and it shows the time the refill ticks (0.001 every
// 600 ms) take to bring a fish back; a press on the usable button still chooses food.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/ads/FoodChargeAdScript.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

class FoodButtonTest : public MenuTest {
 protected:
  // Free play past the dolphin's entrance, the hand chosen: food is not the command.
  void StartWithTheHand() {
    WriteTutorialProgress(ManagerScript::kTutorialCount);
    LaunchAndStart();
    Game().Wait(2.5);
    ASSERT_EQ(Game().Click("ButtonHand"), "");
    ASSERT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::HAND);
  }
  FoodChargeAdScript& Offer() { return *GetScene().FindComponent<FoodChargeAdScript>(); }
  bool FoodEnabled() { return Object("Canvas/Command/ButtonFood").GetComponent<Button>()->interactable; }
  bool CountdownShows() { return Object("Canvas/Command/ButtonFood/Countdown").ActiveInHierarchy(); }
  std::string CountdownTime() {
    return Object("Canvas/Command/ButtonFood/Countdown/Time").GetComponent<Text>()->text;
  }
  std::string CountdownLabel() {
    return Object("Canvas/Command/ButtonFood/Countdown/Label").GetComponent<Text>()->text;
  }
};

// [Pressing the food button] ------------------------------------------------------------

struct PressCase {
  const char* label;
  float meter;
  bool opens_offer;  // else it chooses food
};

class PressingTheFoodButton : public FoodButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressingTheFoodButton, OpensTheOfferWhileShortOfAFishElseChoosesFood) {
  StartWithTheHand();
  Manager().SetFoodMeter(GetParam().meter);
  const bool short_of_food = GetParam().opens_offer;
  ASSERT_EQ(FoodEnabled(), !short_of_food);
  ASSERT_FALSE(Offer().IsOpen());

  ASSERT_EQ(Game().Click("ButtonFood"), "");
  EXPECT_EQ(Offer().IsOpen(), short_of_food);
  EXPECT_EQ(FoodEnabled(), !short_of_food) << "the press changes nothing of the button's own rule";
  if (short_of_food) {
    EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::HAND);
    EXPECT_EQ(Manager().ThrowType, ManagerScript::THROW_TYPE::NON);
  } else {
    EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::FOOD);
    EXPECT_EQ(Manager().ThrowType, ManagerScript::THROW_TYPE::FISH);
  }
}

INSTANTIATE_TEST_SUITE_P(Meters, PressingTheFoodButton,
                         ::testing::Values(PressCase{"empty", 0.0f, true}, PressCase{"half a fish", 0.05f, true},
                                           PressCase{"just short of a fish", 0.0999f, true},
                                           // Exactly a fish enables the button; the throw then offers the refill.
                                           PressCase{"exactly a fish", 0.1f, false},
                                           PressCase{"full", 1.0f, false}),
                         testing_support::LabelName{});

TEST_F(FoodButtonTest, WithTheMenuOffAFullMeterPressOpensNothingAndChoosesNothing) {
  StartWithTheHand();
  Command().ButtonState(false);
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  EXPECT_FALSE(Offer().IsOpen());
  EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::HAND);
}

TEST_F(FoodButtonTest, TheOfferOpenedFromTheButtonRefillsAndTheButtonIsBack) {
  StartWithTheHand();
  Game().Wait(1.2);  // the offer has kept a video loading; it is ready now
  Manager().SetFoodMeter(0.02f);
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  ASSERT_TRUE(Offer().ShowsReadyFace());
  ASSERT_EQ(Game().Click("ButtonWatch"), "");
  ASSERT_EQ(Game().WatchAd(), "");
  EXPECT_FALSE(Offer().IsOpen());
  EXPECT_EQ(Manager().FoodMeter.Value(), 1.0f);
  EXPECT_TRUE(FoodEnabled());
  EXPECT_FALSE(CountdownShows());
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  EXPECT_FALSE(Offer().IsOpen()) << "a usable button chooses food, it opens no offer";
  EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::FOOD);
}

// [The countdown] -----------------------------------------------------------------------

// Each time is the refill ticks needed to reach 0.1, 600 ms each, rounded up to the second:
// from 0.0505, fifty ticks (0.0995 after 49 is still short) make 30 s.
struct CountdownCase {
  const char* label;
  float meter;
  const char* shown;  // "" for no countdown
};

class Countdown : public FoodButtonTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, ShowsTheTimeToTheNextFish) {
  StartWithTheHand();
  Manager().SetFoodMeter(GetParam().meter);
  const std::string shown = GetParam().shown;
  EXPECT_EQ(CountdownShows(), !shown.empty());
  if (!shown.empty()) {
    EXPECT_EQ(CountdownTime(), shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Meters, Countdown,
                         ::testing::Values(CountdownCase{"empty: a hundred ticks", 0.0f, "1:00"},
                                           CountdownCase{"sixty-seven ticks, 40.2 s", 0.0335f, "0:41"},
                                           CountdownCase{"fifty ticks", 0.0505f, "0:30"},
                                           CountdownCase{"thirty-one ticks, 18.6 s", 0.0695f, "0:19"},
                                           CountdownCase{"one tick", 0.0995f, "0:01"},
                                           CountdownCase{"a fish", 0.1f, ""},
                                           CountdownCase{"full", 1.0f, ""}),
                         testing_support::LabelName{});

TEST_F(FoodButtonTest, TheButtonComesBackWhenTheCountdownSaid) {
  StartWithTheHand();
  Manager().SetFoodMeter(0.0505f);
  ASSERT_EQ(CountdownTime(), "0:30");
  // Fifty ticks from now, wherever the 600 ms interval stands: between 29.4 and 30 s.
  Game().Wait(29.3);
  EXPECT_FALSE(FoodEnabled());
  EXPECT_TRUE(CountdownShows());
  Game().Wait(0.8);
  EXPECT_TRUE(FoodEnabled());
  EXPECT_FALSE(CountdownShows());
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  EXPECT_FALSE(Offer().IsOpen());
  EXPECT_EQ(Manager().SelectMenu, ManagerScript::SELECT_MENU::FOOD);
}

TEST_F(FoodButtonTest, TheCountdownSaysWhatItCountsInBothLanguages) {
  StartWithTheHand();
  Manager().SetFoodMeter(0.0f);
  EXPECT_EQ(CountdownLabel(), "Next fish");
  LocalizeScript::SetLanguage(GetScene(), LocalizeScript::kJapanese);
  EXPECT_EQ(CountdownLabel(), "つぎのさかな");
  EXPECT_EQ(CountdownTime(), "1:00");
}

}  // namespace
}  // namespace lagoon::testing
