// The tutorial: each step's panel and buttons, the resume from the saved milestones, requests
// that skip ahead or go back, the end that only a whistle command brings, and the bobbing
// arrows, driven through a real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/water/PointManagerScript.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using STEP = TutorialScript::TUTORIAL_STEP;

// Waits below end a frame or two before and after a deadline, so a panel that comes early or late
// fails and rounding in the summed frame times does not matter.
constexpr double kFrame = Session::kFrameSeconds;
// Compared as whole strings with EnabledButtons(), so the words must keep the order of that
// function's table.
constexpr const char* kUpToToys = "food hand toy ball ring wave";
constexpr const char* kUpToWhistle = "food hand toy ball ring wave whistle";

class TutorialTest : public MenuTest {
 protected:
  // A save with the tutorial flags given as "0110" (flag 0 first) and these friend points;
  // a complete tutorial has its reward taken, so the dolphin brings nothing.
  void LaunchWithFlags(const std::string& flags, int32_t friend_points = 0) {
    // The store is filled before the launch, because the launch picks the tutorial's step from the
    // saved flags.
    WriteStore([&](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetInt("SettingLang", 1);
      s.SetInt("FriendPoint", friend_points);
      // The comparison stores 1 or 0: "0110" writes 0, 1, 1, 0 under TutorialFlag_0 to
      // TutorialFlag_3.
      for (size_t i = 0; i < flags.size(); ++i) s.SetInt("TutorialFlag_" + std::to_string(i), flags[i] == '1');
      // The length is tested first, so a string shorter than four flags counts as an unfinished
      // tutorial and flags[3] is not read past its end.
      s.SetInt("ConditionsFlag_0", flags.size() > 3 && flags[3] == '1');
    });
    LaunchAndStart();
  }
  // A first launch whose panel 0 has come up.
  void LaunchFirstTime() {
    LaunchAndStart();
    Game().Wait(2.0);
    // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a game in the wrong state.
    ASSERT_EQ(ShownPanels(), "0");
  }
  // Works while the panel is still hidden, but the panel must have a child named Arrow, since the
  // result of FindChild is not checked.
  RectTransform& ArrowOf(int panel) {
    return *Panel(panel).FindChild("Arrow")->GetComponent<RectTransform>();
  }
};

// [Start and resume] -------------------------------------------------------------------

struct ResumeCase {
  const char* name;
  const char* flags;
  // Also decides two other expectations: at 8 the tutorial's parent is hidden and the menu switch
  // is on.
  int32_t step;
  const char* panel;  // after 2 s
  const char* buttons;
};

// The highest flag set decides the step: flag 0 gives 2, flag 1 gives 4, flag 2 gives 6 and flag 3
// gives 8. "0100" therefore resumes at 4 although flag 0 was never saved.
const ResumeCase kResumes[] = {
    {"first launch", "0000", 0, "0", "food"},
    {"fed before", "1000", 2, "2", "food hand"},
    {"stroked before", "1100", 4, "4", kUpToToys},
    {"only the stroke milestone", "0100", 4, "4", kUpToToys},
    {"played with a toy before", "1110", 6, "6", kUpToWhistle},
    {"complete", "1111", 8, "", kUpToWhistle},  // the dolphin opens the menu, tricks locked
};

class Resume : public TutorialTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resume, PicksTheStepFromTheFlagsAndShowsItsPanelAfterTwoSeconds) {
  const ResumeCase& c = GetParam();
  // Friend points stay at 0 here, so no trick button appears in the expected lists, even from step
  // 6 on.
  LaunchWithFlags(c.flags);
  EXPECT_EQ(Tutorial().TutorialStep, c.step);
  EXPECT_EQ(TutorialShows(), c.step != 8);
  // Stops two frames short of two seconds; the three frames waited further down end one frame past
  // it. Panel and buttons must change inside that gap.
  Game().Wait(2.0 - 2 * kFrame);
  EXPECT_EQ(ShownPanels(), "");
  EXPECT_EQ(EnabledButtons(), "");  // the dolphin's entrance keeps the menu off
  Game().Wait(3 * kFrame);
  EXPECT_EQ(ShownPanels(), c.panel);
  EXPECT_EQ(EnabledButtons(), c.buttons);
  // A button's interactable flag and the menu switch are separate: at step 0 the food button is
  // enabled while the switch is still off.
  EXPECT_EQ(Command().GetCommandState(), c.step == 8);  // only the dolphin switches it on
  EXPECT_EQ(Flags(), c.flags);
}

INSTANTIATE_TEST_SUITE_P(Flags, Resume, ::testing::ValuesIn(kResumes), testing_support::LabelName());

// [Each step's buttons] ----------------------------------------------------------------

struct ButtonsCase {
  const char* name;
  int32_t step;
  // 1.0 leaves enough for a fish, 0.05 does not.
  float food_meter;
  const char* buttons;  // with 250 friend points: tricks 0 and 1 open
};

// The meter holds back the food button alone: at 0.05 step 4 loses "food" and keeps the other
// five, while step 0 has nothing left. Steps 6 to 8 give the same set, so the tricks depend on
// friend points from there on.
const ButtonsCase kButtonSets[] = {
    {"below the first step", -1, 1.0f, ""},
    {"step 0", 0, 1.0f, "food"},
    {"step 1", 1, 1.0f, "food"},
    {"step 0 without a fish in the meter", 0, 0.05f, ""},
    {"step 2", 2, 1.0f, "food hand"},
    {"step 3", 3, 1.0f, "food hand"},
    {"step 4", 4, 1.0f, kUpToToys},
    {"step 4 without a fish in the meter", 4, 0.05f, "hand toy ball ring wave"},
    {"step 5", 5, 1.0f, kUpToToys},
    {"step 6", 6, 1.0f, "food hand toy ball ring wave whistle trick0 trick1"},
    {"step 7", 7, 1.0f, "food hand toy ball ring wave whistle trick0 trick1"},
    {"step 8", 8, 1.0f, "food hand toy ball ring wave whistle trick0 trick1"},
};

class StepButtons : public TutorialTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(StepButtons, EnableOnlyWhatTheStepHasReachedAndLeaveTheMenuSwitchAlone) {
  const ButtonsCase& c = GetParam();
  LaunchAndStart();
  ManagerScript::friend_point = 250;
  Manager().SetFoodMeter(c.food_meter);
  // Both switch positions are tried, to show that the set of buttons does not depend on the switch
  // and that SetButtonTutorial does not move it.
  for (const bool menu_on : {true, false}) {
    Command().ButtonState(menu_on);
    Command().SetButtonTutorial(static_cast<STEP>(c.step));
    EXPECT_EQ(EnabledButtons(), c.buttons) << "menu on: " << menu_on;
    EXPECT_EQ(Command().GetCommandState(), menu_on);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, StepButtons, ::testing::ValuesIn(kButtonSets), testing_support::LabelName());

// [Advancing] --------------------------------------------------------------------------

struct AdvanceCase {
  const char* name;
  int32_t step;
  // Expected right after the request, starting from "0000".
  const char* flags;
  const char* buttons;
};

// Every row starts at step 0, so the later ones skip steps. Reaching 2, 4 or 6 sets flag 0, 1 or 2
// along with the lower ones; the odd steps add none. Going straight to 7 passes all three
// milestones and gives "1110".
const AdvanceCase kAdvances[] = {
    {"to 1", 1, "0000", "food"},
    {"to 2", 2, "1000", "food hand"},
    {"to 3", 3, "1000", "food hand"},
    {"to 4", 4, "1100", kUpToToys},
    {"to 5", 5, "1100", kUpToToys},
    {"to 6", 6, "1110", kUpToWhistle},
    {"straight to 7", 7, "1110", kUpToWhistle},
};

class Advance : public TutorialTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(Advance, HidesThePanelsSetsTheFlagsAndShowsTheNewPanelASecondLater) {
  const AdvanceCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchFirstTime());
  ASSERT_TRUE(Manager().AdvanceTutorial(c.step).Ok());
  EXPECT_EQ(Tutorial().TutorialStep, c.step);
  // Panel 0 was up before the request, so an empty list shows that the old panel goes at once and
  // does not stay through the delay.
  EXPECT_EQ(ShownPanels(), "");
  EXPECT_EQ(Flags(), c.flags);
  EXPECT_EQ(EnabledButtons(), c.buttons);  // at once, not with the panel
  // One frame short of a second, then two frames more: the new panel must come up between those
  // two points.
  Game().Wait(1.0 - kFrame);
  EXPECT_EQ(ShownPanels(), "");
  Game().Wait(2 * kFrame);
  EXPECT_EQ(ShownPanels(), std::to_string(c.step));
  EXPECT_TRUE(TutorialShows());
}

INSTANTIATE_TEST_SUITE_P(Requests, Advance, ::testing::ValuesIn(kAdvances), testing_support::LabelName());

TEST_F(TutorialTest, ARequestForTheCurrentStepOrAnEarlierOneChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(LaunchFirstTime());
  ASSERT_TRUE(Manager().AdvanceTutorial(4).Ok());
  Game().Wait(1.1);
  ASSERT_EQ(ShownPanels(), "4");
  // Starts with the current step and then goes back. Each wait outlasts the one-second panel
  // delay, so a panel wrongly scheduled by an ignored request would be seen.
  for (const int32_t step : {4, 3, 2, 0}) {
    EXPECT_TRUE(Manager().AdvanceTutorial(step).Ok()) << step;  // a valid request, ignored
    Game().Wait(1.1);
    EXPECT_EQ(Tutorial().TutorialStep, 4) << step;
    EXPECT_EQ(ShownPanels(), "4") << step;
    EXPECT_EQ(Flags(), "1100") << step;
    EXPECT_EQ(EnabledButtons(), kUpToToys) << step;
  }
}

TEST_F(TutorialTest, MoreFishAtTheFoodStepKeepItThere) {
  ASSERT_NO_FATAL_FAILURE(LaunchFirstTime());
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  EXPECT_EQ(Tutorial().TutorialStep, 1);  // the food button's own request
  // Three fish at x = -2, -1 and 0. The first moves the tutorial from 1 to 2; the other two ask
  // for a step already reached and must leave it at 2.
  for (int fish = 0; fish < 3; ++fish) {
    // The point is given in the world and turned into screen pixels, because Press takes a
    // position on the screen.
    Game().Press(Game().ScreenPointOf(Vec3(-2.0f + static_cast<float>(fish), 2.3f, -7.0f)));
    Game().Step();
    Game().Release();
    Game().Step();
    EXPECT_EQ(Tutorial().TutorialStep, 2) << fish;
  }
  Game().Wait(1.1);
  EXPECT_EQ(ShownPanels(), "2");
}

TEST_F(TutorialTest, TheEndFromAnyStepSetsTheLastFlagAndHidesEverythingForGood) {
  // Each pass launches again, and the check of panel 0 in LaunchFirstTime holds it to a first
  // launch. Asking for 0 is ignored, so that pass ends from the opening step.
  for (const int32_t from : {0, 4, 7}) {
    ASSERT_NO_FATAL_FAILURE(LaunchFirstTime());
    ASSERT_TRUE(Manager().AdvanceTutorial(from).Ok());
    std::string flags_after = Flags();
    // From 0 the flags go from "0000" to "0001", from 4 to "1101" and from 7 to "1111": ending
    // early does not fill in the milestones that were skipped.
    flags_after.back() = '1';  // the others stay as the step left them
    ASSERT_TRUE(Manager().AdvanceTutorial(8).Ok());
    EXPECT_FALSE(TutorialShows()) << from;
    EXPECT_EQ(Flags(), flags_after) << from;
    EXPECT_EQ(Tutorial().TutorialStep, from) << from;  // the step itself is left as it was
    const std::string buttons = EnabledButtons();
    // The step still reads 0 or 4 in the first two passes, so 7 looks like a step forward. It must
    // be refused because the tutorial has ended, not because of the step's number.
    EXPECT_TRUE(Manager().AdvanceTutorial(7).Ok());
    Game().Wait(1.1);
    EXPECT_EQ(Tutorial().TutorialStep, from) << from;
    EXPECT_EQ(EnabledButtons(), buttons) << from;
    EXPECT_FALSE(TutorialShows()) << from;
  }
}

// [Through play] -----------------------------------------------------------------------

TEST_F(TutorialTest, AStrokeThatEarnsAPointIsTheHandStepAndAShortTouchIsNot) {
  LaunchWithFlags("1000");
  Game().Wait(2.5);
  ASSERT_EQ(Game().Click("ButtonHand"), "");
  ASSERT_EQ(Tutorial().TutorialStep, 3);
  const Vec2 on_dolphin = Game().ScreenPointOf(Dolphin().Owner().Position());
  // Holds a finger on the dolphin for the given number of frames. The drag shifts by 0, 1 and 2
  // pixels in turn, so the finger keeps moving without leaving the spot where it was pressed.
  const auto stroke = [&](int frames) {
    Game().Press(on_dolphin);
    Game().Step();
    for (int i = 0; i < frames; ++i) {
      Game().Drag(on_dolphin + Vec2(static_cast<float>(i % 3), 0.0f));
      Game().Step();
    }
    Game().Release();
    Game().Step();
  };
  stroke(30);  // half a second: no friend point yet
  EXPECT_EQ(Tutorial().TutorialStep, 3);
  // A new press, held for 70 frames or about 1.17 seconds, which is long enough to earn the point.
  stroke(70);
  EXPECT_EQ(Tutorial().TutorialStep, 4);
  EXPECT_EQ(Flags(), "1100");
}

TEST_F(TutorialTest, ItEndsOnlyWithAWhistleCommandWhichNeedsAHundredFriendPoints) {
  // One point below the price of the first trick, with the first three milestones done, so play
  // resumes at step 6.
  LaunchWithFlags("1110", 99);
  Game().Wait(2.5);
  ASSERT_EQ(EnabledButtons(), kUpToWhistle);
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  EXPECT_EQ(Tutorial().TutorialStep, 7);
  Game().Wait(1.1);
  EXPECT_EQ(ShownPanels(), "7");
  // An empty answer from Click means the click was delivered, not that the button acted, so the
  // lock is proved by the unchanged flags and panels below.
  ASSERT_EQ(Game().Click("ButtonTrick0"), "");  // locked at 99: the click does nothing
  EXPECT_EQ(Flags(), "1110");
  EXPECT_TRUE(TutorialShows());
  EXPECT_TRUE(WhistleSub().ActiveSelf());

  // The hundredth point; closing the sub-menu hides panel 7, reopening does not bring it back.
  ManagerScript::friend_point = 100;
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  EXPECT_EQ(ShownPanels(), "");
  EXPECT_EQ(Tutorial().TutorialStep, 7);
  // Opening the sub-menu asks for step 7 again, but that is already the current step, so no panel
  // is scheduled.
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  Game().Wait(1.1);
  EXPECT_EQ(ShownPanels(), "");
  ASSERT_EQ(Game().Click("ButtonTrick0"), "");
  EXPECT_EQ(Flags(), "1111");
  EXPECT_FALSE(TutorialShows());
  // The count and the dolphin's new state show that the trick was really performed, not just that
  // the tutorial closed.
  EXPECT_EQ(Manager().GetTotalWhistle0(), 1);
  EXPECT_EQ(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::SWIM_TYPE0);
}

// [Arrows] -----------------------------------------------------------------------------

struct ArrowCase {
  const char* name;
  int panel;
  // Heights are anchored positions in canvas units; the arrow starts at from_y and is at to_y half
  // a second later.
  float from_y;
  float to_y;
};

// Each arrow travels 64 units, such as 340 to 404; panel 7's goes down, from -167 to -231. Panel 5
// is left out because its arrow is placed by the ring and has its own tests.
const ArrowCase kArrows[] = {
    {"panel 0", 0, 340.0f, 404.0f},  {"panel 1", 1, 115.0f, 179.0f}, {"panel 2", 2, 340.0f, 404.0f},
    {"panel 3", 3, 115.0f, 179.0f},  {"panel 4", 4, 340.0f, 404.0f}, {"panel 6", 6, 340.0f, 404.0f},
    {"panel 7", 7, -167.0f, -231.0f},
};

class Arrows : public TutorialTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, BobBetweenTheirTwoHeightsEveryHalfSecond) {
  const ArrowCase& c = GetParam();
  // Launch without the start, so that the test itself takes the frame in which the tweens begin
  // and knows their time zero.
  Launch();
  const float x = ArrowOf(c.panel).AnchoredPosition().x;
  Game().Step();  // the start, and the tweens' first step
  // The step above already moved the tweens by one frame, so they began one frame before the
  // present time.
  const double start = GetScene().Clock().Time() - kFrame;  // when they began
  // Runs the game to t seconds after the tweens began. The clock is never turned back, so calls
  // must use rising times; the small margin keeps a rounding error from adding a frame.
  const auto y_at = [&](double t) {
    while (GetScene().Clock().Time() - start < t - 1e-9) Game().Step();
    return ArrowOf(c.panel).AnchoredPosition().y;
  };
  EXPECT_NEAR(y_at(0.5), c.to_y, 0.01f);
  EXPECT_NEAR(y_at(1.0), c.from_y, 0.01f);
  EXPECT_NEAR(y_at(1.5), c.to_y, 0.01f);
  // 1.75 s is halfway through the way down. Being more than a unit from both ends shows that the
  // arrow glides and does not jump between its two heights.
  const float midway = y_at(1.75);
  EXPECT_GT(std::abs(midway - c.from_y), 1.0f);
  EXPECT_GT(std::abs(midway - c.to_y), 1.0f);
  EXPECT_FLOAT_EQ(ArrowOf(c.panel).AnchoredPosition().x, x);
}

INSTANTIATE_TEST_SUITE_P(Panels, Arrows, ::testing::ValuesIn(kArrows), testing_support::LabelName());

TEST_F(TutorialTest, TheRingArrowWaitsForTheRingThenBobsAboveIt) {
  LaunchAndStart();
  const Vec2 resting = ArrowOf(5).AnchoredPosition();
  Game().Wait(1.0);
  EXPECT_EQ(ArrowOf(5).AnchoredPosition(), resting);  // not animated at the start

  const Vec3 ring(1.5f, 2.6f, -8.5f);
  Manager().SetTutorialSetPoint(ring);
  const Vec3 screen = Camera::Main(GetScene())->WorldToScreenPoint(ring);
  // Turns canvas units into screen pixels: at a scale of 0.5 the arrow's 128 units above the ring
  // would be 64 pixels.
  const float scale = GetScene().FindComponent<Canvas>()->scale_factor;
  GameObject& arrow = ArrowOf(5).Owner();
  // Checked before any further frame, so the call itself must have put the arrow over the ring.
  EXPECT_NEAR(arrow.Position().x, screen.x, 0.01f);
  EXPECT_NEAR(arrow.Position().y, screen.y + 128.0f * scale, 0.01f);
  Game().Wait(0.5);
  EXPECT_NEAR(arrow.Position().x, screen.x, 0.01f);
  EXPECT_NEAR(arrow.Position().y, screen.y + 192.0f * scale, 0.05f);

  // Finished: the ring no longer moves it.
  ASSERT_TRUE(Manager().AdvanceTutorial(8).Ok());
  Game().Wait(0.25);  // into the bob's way down
  // No frame runs between this reading and the comparison, so the bob cannot account for a
  // difference; only the refused call could move the arrow.
  const Vec3 before = arrow.Position();
  Manager().SetTutorialSetPoint(Vec3(-1.5f, 2.6f, -8.0f));
  EXPECT_EQ(arrow.Position(), before);
}

// The ring placed anew (another throw through it, or the toy chosen again): the arrow moves
// over the new ring and bobs there, up and down only; the bob over the old ring is gone.
TEST_F(TutorialTest, TheRingArrowBobsOverTheLastRingOnlyAndOnlyUpAndDown) {
  LaunchAndStart();
  Manager().SetTutorialSetPoint(Vec3(-1.5f, 2.6f, -8.0f));
  // Leaves the first bob partway, so it is still running when the ring moves.
  Game().Wait(0.3);
  // Counts all running tweens, the other arrows' included, so the later count is compared with
  // this one and not with 1.
  const size_t bobbing = GetScene().System<TweenSystem>().ActiveCount();
  const Vec3 ring(1.8f, 2.6f, -8.8f);
  Manager().SetTutorialSetPoint(ring);
  for (int again = 0; again < 4; ++again) Manager().SetTutorialSetPoint(ring);
  EXPECT_EQ(GetScene().System<TweenSystem>().ActiveCount(), bobbing);  // one bob, not one per showing

  const Vec3 screen = Camera::Main(GetScene())->WorldToScreenPoint(ring);
  const float scale = GetScene().FindComponent<Canvas>()->scale_factor;
  GameObject& arrow = ArrowOf(5).Owner();
  float lowest = 1e9f;
  float highest = -1e9f;
  for (int frame = 0; frame < 120; ++frame) {  // two seconds: two bobs up and down
    Game().Step();
    // A bob left over from the old ring would pull the arrow sideways, so x is checked in every
    // frame and not just at the end.
    EXPECT_NEAR(arrow.Position().x, screen.x, 0.01f) << "frame " << frame;
    lowest = std::min(lowest, arrow.Position().y);
    highest = std::max(highest, arrow.Position().y);
  }
  // The height is sampled once a frame and may miss the exact turning point, hence the margin of
  // half a pixel.
  EXPECT_NEAR(lowest, screen.y + 128.0f * scale, 0.5f);
  EXPECT_NEAR(highest, screen.y + 192.0f * scale, 0.5f);
}

TEST_F(TutorialTest, ShowingTheRingInPlayAimsTheArrowAtIt) {
  LaunchWithFlags("1100");
  Game().Wait(2.5);
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_EQ(Game().Click("ButtonBall"), "");
  EXPECT_EQ(Tutorial().TutorialStep, 5);
  // The game chooses where the ring goes, so its place is read from the scene.
  const Vec3 ring = GetScene().FindComponent<PointManagerScript>()->Point->Position();
  const Vec3 screen = Camera::Main(GetScene())->WorldToScreenPoint(ring);
  // Only x is compared, since the height depends on how far the bob has come.
  EXPECT_NEAR(ArrowOf(5).Owner().Position().x, screen.x, 0.01f);
  Game().Wait(1.1);
  EXPECT_EQ(ShownPanels(), "5");
}

}  // namespace
}  // namespace lagoon::testing
