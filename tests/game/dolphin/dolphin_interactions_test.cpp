// The dolphin's interactions: its entrance (the quarter circle under SwimCenter1, the reward
// it may bring, the menu at its end), the hand's stroke and its friend-point rewards, taking
// a reward, and the new entrance after a long time away, driven through a real headless game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/TutorialScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;

constexpr double kFrame = Session::kFrameSeconds;
constexpr double kEntrance = 2.0;
constexpr float kSwimRadius = 3.0f;  // the dolphin's home is this far from SwimCenter1
const Vec3 kHomePosition{0.0f, 2.5f, -11.55f};
const Vec3 kHomeEuler{0.0f, 180.0f, 0.0f};
constexpr const char* kSeTouch = "sounds/se_touch.wav";

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A save left by an earlier launch.
struct Save {
  bool tutorial_complete = false;
  bool tutorial_reward_owned = false;
  int32_t waves = 0;
};

class DolphinInteractionTest : public GameTest {
 protected:
  void LaunchWith(const Save& save) {
    WriteStore([&](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetInt("TutorialFlag_3", save.tutorial_complete ? 1 : 0);
      s.SetInt("ConditionsFlag_0", save.tutorial_reward_owned ? 1 : 0);
      s.SetInt("TotalWave", save.waves);
    });
    LaunchAndStart();
    start_ = GetScene().Clock().Time();
  }
  // A game past its entrance, nothing to hand over, the hand command chosen.
  void LaunchReadyToStroke() {
    LaunchWith({.tutorial_complete = true, .tutorial_reward_owned = true});
    Game().Wait(2.5);
    ASSERT_TRUE(Command().GetCommandState());
    ASSERT_EQ(Game().Click("ButtonHand"), "");
    ASSERT_TRUE(Manager().SelectMenu == ManagerScript::SELECT_MENU::HAND);
  }

  GameObject& Body() { return Dolphin().Owner(); }
  GameObject& Pivot() { return *GetScene().FindByName("SwimCenter1"); }
  GameObject& Object(const char* path) { return *GetScene().FindByPath(path); }
  // Below the dolphin, which rides a pivot during its swims.
  GameObject& Part(const char* path) { return *Body().FindChild(path); }
  GameObject& CarriedItem() { return Part("MouthPos/RewardHold/CollectionItem"); }
  GameObject& RewardControl() { return Part("GetCollectionObj"); }
  GameObject& RewardEffect() { return Part("MouthPos/RewardHold/GetCollectionParticle"); }
  GameObject& Hand() { return Object("Canvas/HandObj"); }
  GameObject& Hearts() { return Part("HeartParticle"); }
  CommandScript& Command() { return *GetScene().FindComponent<CommandScript>(); }
  std::string SpriteOf(const char* path) { return Part(path).GetComponent<SpriteRenderer>()->sprite; }
  std::string RaisedFlags() {
    std::string raised;
    for (const Animator::Parameter& p : Body().GetComponent<Animator>()->Parameters()) {
      if (p.value) raised += (raised.empty() ? "" : ",") + p.name;
    }
    return raised;
  }
  int Heard(const char* clip) {
    int count = 0;
    for (const NullAudioBackend::Played& p : Game().Audio().History()) count += p.clip == clip ? 1 : 0;
    return count;
  }

  // [Clock] times count from the last launch (or Mark).
  void Mark() { start_ = GetScene().Clock().Time(); }
  double At() { return GetScene().Clock().Time() - start_; }
  void RunTo(double at) {
    while (At() < at - 1e-6) Game().Step();
  }

  // [The finger] a press on the dolphin where it is now, then one frame per call.
  Vec2 OnTheDolphin() { return Game().ScreenPointOf(Body().Position()); }
  void Touch(Vec2 at) {
    finger_ = at;
    Game().Press(at);
    Game().Step();
  }
  void StrokeFrame(Vec2 offset = Vec2(0.0f)) {
    Game().Drag(finger_ + offset);
    Game().Step();
  }
  void Lift() {
    Game().Release();
    Game().Step();
  }
  // A touch on the dolphin stroked for `frames` frames; the frames at which a reward came.
  std::vector<int> Stroke(int frames) {
    std::vector<int> rewards;
    Touch(OnTheDolphin());
    for (int frame = 1; frame <= frames; ++frame) {
      const int32_t before = Manager().GetTotalTouch();
      StrokeFrame(Vec2(static_cast<float>(frame % 3), 0.0f));
      if (Manager().GetTotalTouch() != before) rewards.push_back(frame);
    }
    Lift();
    return rewards;
  }

  double start_ = 0.0;
  Vec2 finger_{0.0f};
};

// [The entrance] -----------------------------------------------------------------------

struct EntranceCase {
  const char* name;
  Save save;
  int32_t collection_id;
  bool carries;     // arrives with the reward's picture at its mouth
  bool presents;    // and presents it when the swim ends
  bool menu_after;  // the command buttons once the swim is over
};

const EntranceCase kEntrances[] = {
    // While the tutorial is not complete it enables its own buttons; the menu stays off.
    {"tutorial not complete, nothing due", {}, -1, false, false, false},
    {"tutorial not complete, a reward earned", {.waves = 100}, 8, false, false, false},
    {"tutorial complete, nothing due", {.tutorial_complete = true, .tutorial_reward_owned = true}, -1, false, false,
     true},
    {"tutorial complete, its reward due", {.tutorial_complete = true}, 0, true, true, false},
    {"tutorial complete, a later reward due",
     {.tutorial_complete = true, .tutorial_reward_owned = true, .waves = 100}, 8, true, true, false},
};

class Entrance : public DolphinInteractionTest, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(Entrance, SwimsAQuarterCircleHomeThenBringsWhatIsDue) {
  const EntranceCase& c = GetParam();
  LaunchWith(c.save);

  // Set up and at rest while the swim runs, the menu off.
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(Dolphin().collection_id, c.collection_id);
  EXPECT_EQ(GetScene().FindComponent<CollectionScript>()->NewCollection, c.collection_id);
  EXPECT_EQ(Body().Parent(), &Pivot());
  EXPECT_EQ(RaisedFlags(), "isSwimming");
  EXPECT_FALSE(Command().GetCommandState());
  EXPECT_FALSE(Dolphin().HandFlag);
  EXPECT_FALSE(Hand().ActiveSelf());
  EXPECT_FLOAT_EQ(Dolphin().stroke_time_border, 1.0f);
  EXPECT_EQ(CarriedItem().ActiveSelf(), c.carries);
  EXPECT_FALSE(RewardEffect().ActiveSelf());
  EXPECT_FALSE(RewardControl().ActiveSelf());
  if (c.carries) {
    const std::string picture = GetScene().FindComponent<CollectionScript>()->GetCollectionSprite(c.collection_id);
    EXPECT_EQ(SpriteOf("MouthPos/RewardHold/CollectionItem"), picture);
    EXPECT_EQ(SpriteOf("MouthPos/RewardHold/GetCollectionParticle/GetCollectionParticleItem"), picture);
  }

  // A quarter of a circle round the pivot, ending at home.
  float last_turn = 91.0f;
  while (At() < kEntrance - 2 * kFrame) {
    ASSERT_EQ(Body().Parent(), &Pivot()) << At();
    const Vec3 offset = Body().Position() - Pivot().Position();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), kSwimRadius, 1e-3f) << At();
    const float turn = glm::degrees(std::atan2(offset.z, -offset.x));  // 0 at home
    EXPECT_LT(turn, last_turn) << At();
    last_turn = turn;
    Game().Step();
  }
  EXPECT_GT(last_turn, 0.0f);
  EXPECT_LT(last_turn, 5.0f);

  RunTo(kEntrance);
  EXPECT_EQ(Body().Parent(), nullptr);
  ExpectNear(Body().LocalPosition(), kHomePosition, 1e-4f, "position");
  ExpectNear(Body().LocalEuler(), kHomeEuler, 1e-3f, "rotation");
  ExpectNear(Body().LocalScale(), Vec3(1.0f), 1e-6f, "scale");
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(RewardControl().ActiveSelf(), c.presents);
  EXPECT_EQ(RaisedFlags(), c.presents ? "isPassCollection" : "");
  EXPECT_EQ(Command().GetCommandState(), c.menu_after);

  // A reward waits to be taken, the menu off meanwhile.
  Game().Wait(4.0);
  EXPECT_EQ(RewardControl().ActiveSelf(), c.presents);
  EXPECT_EQ(CarriedItem().ActiveSelf(), c.carries);
  EXPECT_EQ(Command().GetCommandState(), c.menu_after);
  EXPECT_EQ(Dolphin().collection_id, c.collection_id);
}

INSTANTIATE_TEST_SUITE_P(Saves, Entrance, ::testing::ValuesIn(kEntrances), testing_support::LabelName());

// [Taking the reward] ------------------------------------------------------------------

TEST_F(DolphinInteractionTest, TappingThePresentedRewardTakesIt) {
  LaunchWith({.tutorial_complete = true});
  Game().Wait(2.5);
  ASSERT_TRUE(RewardControl().ActiveSelf());
  Dolphin().dolphin_state = ACTION::EAT;  // the reset is seen to run

  ASSERT_EQ(Game().Tap("GetCollectionObj"), "");
  EXPECT_TRUE(Manager().GetConditionsFlag(0));
  EXPECT_FALSE(CarriedItem().ActiveSelf());
  EXPECT_FALSE(RewardControl().ActiveSelf());
  EXPECT_TRUE(RewardEffect().ActiveSelf());
  EXPECT_TRUE(Command().GetCommandState());
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
  EXPECT_EQ(Body().Parent(), nullptr);
  ExpectNear(Body().Position(), kHomePosition, 1e-4f, "home");
  EXPECT_EQ(Heard(kSeTouch), 1);
  EXPECT_EQ(Dolphin().collection_id, 0);  // kept until the next entrance
  EXPECT_EQ(Game().Tap("GetCollectionObj"), "no active object named \"GetCollectionObj\"");
}

TEST_F(DolphinInteractionTest, TheRewardFliesToTheCollectionButtonAndGoes) {
  LaunchWith({.tutorial_complete = true});
  Game().Wait(2.5);
  const Vec3 from = Part("MouthPos/RewardHold").Position();
  const Vec3 button = Object("Canvas/ButtonCollection").Position();
  const Camera& camera = *Object("Main Camera").GetComponent<Camera>();
  const Vec3 to = camera.ScreenToWorldPoint(Vec3(button.x, button.y, 3.0f));
  // Where the button shows, three units before the camera.
  ExpectNear(camera.WorldToScreenPoint(to), Vec3(button.x, button.y, 3.0f), 1e-2f, "target");

  Mark();
  Dolphin().GetCollection();
  GameObject& effect = RewardEffect();
  ExpectNear(effect.LocalPosition(), Vec3(0.0f), 1e-6f, "start");
  auto covered = [&] { return glm::dot(effect.Position() - from, to - from) / glm::dot(to - from, to - from); };
  // The picture keeps about the size it had at the mouth as it comes closer to the camera.
  GameObject& picture = *effect.FindChild("GetCollectionParticleItem");
  auto apparent = [&] { return picture.LocalScale().x / camera.WorldToScreenPoint(picture.Position()).z; };
  const float at_the_mouth = 1.0f / camera.WorldToScreenPoint(from).z;
  RunTo(0.5);
  EXPECT_NEAR(covered(), std::pow(0.5f, 4.0f), 0.01f);  // quartic ease-in: slow away, fast at the end
  EXPECT_NEAR(apparent() / at_the_mouth, 1.0f, 0.1f);
  RunTo(0.9);
  EXPECT_NEAR(covered(), std::pow(0.9f, 4.0f), 0.03f);
  EXPECT_NEAR(apparent() / at_the_mouth, 1.0f, 0.1f);
  EXPECT_TRUE(effect.ActiveSelf());
  RunTo(1.0);
  EXPECT_FALSE(effect.ActiveSelf());
}

// [Stroking] ---------------------------------------------------------------------------

struct StrokeCase {
  const char* name;
  std::vector<int> touches;                 // frames of stroking per touch, lifted in between
  std::vector<std::vector<int>> rewards;    // per touch, the frames at which a reward came
};

const StrokeCase kStrokes[] = {
    {"exactly one second earns nothing", {60}, {{}}},
    {"just over one second earns one", {61}, {{61}}},
    {"five seconds earn two, after one and after four", {300}, {{61, 242}}},
    {"the count restarts with each touch", {54, 54}, {{}, {}}},
    {"after the first, three seconds are needed", {61, 180}, {{61}, {}}},
    {"after the first, just over three earn the next", {61, 181}, {{61}, {181}}},
};

class StrokeRewards : public DolphinInteractionTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeRewards, ComeAfterMoreThanOneThenMoreThanThreeSeconds) {
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  const StrokeCase& c = GetParam();
  size_t earned = 0;
  for (size_t touch = 0; touch < c.touches.size(); ++touch) {
    EXPECT_EQ(Stroke(c.touches[touch]), c.rewards[touch]) << "touch " << touch;
    earned += c.rewards[touch].size();
  }
  EXPECT_EQ(ManagerScript::friend_point, static_cast<int32_t>(earned));
  EXPECT_EQ(Manager().GetTotalTouch(), static_cast<int32_t>(earned));
  EXPECT_EQ(Heard(kSeTouch), static_cast<int>(earned));
  EXPECT_FLOAT_EQ(Dolphin().stroke_time_border, earned > 0 ? 3.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, StrokeRewards, ::testing::ValuesIn(kStrokes), testing_support::LabelName());

TEST_F(DolphinInteractionTest, TheHandFollowsTheFingerAndTheHeartsStartWhereItStrokes) {
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  Touch(OnTheDolphin() + Vec2(0.0f, 10.0f));
  EXPECT_TRUE(Dolphin().HandFlag);
  EXPECT_TRUE(Hand().ActiveSelf());
  EXPECT_FLOAT_EQ(Dolphin().stroke_time, 0.0f);
  GameObject& heart = Object("Canvas/Hearts/Heart0");
  for (int frame = 1; frame <= 61; ++frame) {
    const Vec2 offset(static_cast<float>(frame % 7) * 3.0f, static_cast<float>(frame % 5) * 2.0f);
    StrokeFrame(offset);
    ExpectNear(Hand().Position(), Vec3(finger_ + offset, 0.0f), 1e-2f, "hand");
    EXPECT_EQ(Dolphin().dolphin_state, ACTION::TOUCH_STROKE);
    EXPECT_EQ(RaisedFlags(), "isTouch");
    EXPECT_TRUE(Hearts().ActiveSelf());
  }
  ASSERT_EQ(Manager().GetTotalTouch(), 1);
  // The ray through the finger met the dolphin: the heart starts under the finger.
  ASSERT_TRUE(heart.ActiveSelf());
  const Vec2 finger = finger_ + Vec2(static_cast<float>(61 % 7) * 3.0f, static_cast<float>(61 % 5) * 2.0f);
  ExpectNear(heart.Position(), Vec3(finger, 0.0f), 0.5f, "heart");

  Lift();
  EXPECT_FALSE(Dolphin().HandFlag);
  EXPECT_FALSE(Hand().ActiveSelf());
  EXPECT_FALSE(Hearts().ActiveSelf());
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
}

TEST_F(DolphinInteractionTest, WithAnotherCommandATouchOnTheDolphinAimsAThrowInstead) {
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  const float meter = Manager().FoodMeter.Value();
  Touch(OnTheDolphin());
  for (int frame = 0; frame < 120; ++frame) StrokeFrame(Vec2(static_cast<float>(frame % 2), 0.0f));
  EXPECT_FALSE(Dolphin().HandFlag);
  EXPECT_FALSE(Hand().ActiveSelf());
  EXPECT_FALSE(Hearts().ActiveSelf());
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  Lift();
  EXPECT_EQ(Manager().GetTotalTouch(), 0);
  EXPECT_EQ(ManagerScript::friend_point, 0);
  EXPECT_NEAR(Manager().FoodMeter.Value(), meter - ManagerScript::UseFoodMeter, 5e-3f);  // a fish went
}

TEST_F(DolphinInteractionTest, AStrokeTakesOverATrickWhoseStepsStillRun) {
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  Mark();
  Dolphin().SetActionMove(ACTION::SWIM_TYPE0);  // circles, resets at 3.5 s
  RunTo(1.0);
  Touch(OnTheDolphin());
  StrokeFrame();
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::TOUCH_STROKE);
  EXPECT_EQ(RaisedFlags(), "isTouch");
  EXPECT_NE(Body().Parent(), nullptr);  // still riding the trick's pivot

  while (At() < 3.5 - 1e-6) StrokeFrame();
  // The trick's reset ran: home and at rest; the stroke goes on from the next frame.
  EXPECT_EQ(Body().Parent(), nullptr);
  ExpectNear(Body().Position(), kHomePosition, 1e-4f, "home");
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  StrokeFrame();
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::TOUCH_STROKE);
  EXPECT_EQ(Manager().GetTotalTouch(), 1);  // the reward after a second came during the trick
  Lift();
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
}

// A stroke that ends before the trick does gives the dolphin back to it: still circling, so
// with the trick's own flag, until the trick's reset brings it home at rest.
struct TrickUnderStroke {
  const char* name;
  ACTION trick;
  const char* flag;
  double reset_at;
};

class StrokeEndingDuringATrick : public DolphinInteractionTest,
                                 public ::testing::WithParamInterface<TrickUnderStroke> {};

TEST_P(StrokeEndingDuringATrick, HandsTheDolphinBackToTheTrick) {
  const TrickUnderStroke& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  Mark();
  Dolphin().SetActionMove(c.trick);
  RunTo(1.0);
  GameObject* riding = Body().Parent();
  Touch(OnTheDolphin());
  for (int frame = 0; frame < 12; ++frame) StrokeFrame();
  ASSERT_EQ(Dolphin().dolphin_state, ACTION::TOUCH_STROKE);
  Lift();
  EXPECT_EQ(Dolphin().dolphin_state, c.trick);
  EXPECT_EQ(RaisedFlags(), c.flag);
  EXPECT_EQ(Body().Parent(), riding);
  EXPECT_FALSE(Hand().ActiveSelf());

  RunTo(c.reset_at + kFrame);
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
  EXPECT_EQ(Body().Parent(), nullptr);
  // A later stroke that ends ends at rest.
  Touch(OnTheDolphin());
  StrokeFrame();
  Lift();
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
}

INSTANTIATE_TEST_SUITE_P(Tricks, StrokeEndingDuringATrick,
                         ::testing::Values(TrickUnderStroke{"circling", ACTION::SWIM_TYPE0, "isHighspeedSwimming", 3.5},
                                           TrickUnderStroke{"spinning", ACTION::ROTATE_TYPE0, "isRotate", 3.5}),
                         testing_support::LabelName());

TEST_F(DolphinInteractionTest, ATouchEndingDuringATrickHidesTheHandButLeavesTheTrick) {
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  Dolphin().SetActionMove(ACTION::JUMP_TYPE0);
  Hand().SetActive(true);
  Hearts().SetActive(true);
  Touch(Vec2(540.0f, 430.0f));  // on the water, away from the dolphin
  Lift();
  EXPECT_FALSE(Hand().ActiveSelf());
  EXPECT_FALSE(Hearts().ActiveSelf());
  EXPECT_EQ(Dolphin().dolphin_state, ACTION::JUMP_TYPE0);
}

// [Back after a long time away] --------------------------------------------------------

struct AwayCase {
  const char* name;
  double away_seconds;
  bool arrives_anew;
};

class ReturnFromBackground : public DolphinInteractionTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ReturnFromBackground, ArrivesAnewWithTheNextRewardOnlyAfterMoreThanTenMinutes) {
  const AwayCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchReadyToStroke());
  ASSERT_EQ(Stroke(61).size(), 1u);  // the next reward needs three seconds now
  Manager().SetTotalWave(100);       // item 8 earned meanwhile
  GetScene().NotifyFocus(false);
  GetScene().Wall().Move(c.away_seconds);
  GetScene().NotifyFocus(true);
  Mark();

  EXPECT_EQ(Dolphin().collection_id, c.arrives_anew ? 8 : -1);
  EXPECT_EQ(CarriedItem().ActiveSelf(), c.arrives_anew);
  EXPECT_FLOAT_EQ(Dolphin().stroke_time_border, c.arrives_anew ? 1.0f : 3.0f);
  EXPECT_EQ(Body().Parent(), c.arrives_anew ? &Pivot() : nullptr);
  EXPECT_EQ(Command().GetCommandState(), !c.arrives_anew);
  if (!c.arrives_anew) return;
  EXPECT_EQ(SpriteOf("MouthPos/RewardHold/CollectionItem"), "sprites/collection_08.png");
  RunTo(kEntrance);
  EXPECT_TRUE(RewardControl().ActiveSelf());
  ASSERT_EQ(Game().Tap("GetCollectionObj"), "");
  EXPECT_TRUE(Manager().GetConditionsFlag(8));
}

// Away and back with the reward still untaken: the new entrance does not offer it while the
// dolphin swims in, only once, when it is home.
TEST_F(DolphinInteractionTest, AnUntakenRewardIsOfferedAgainOnlyAtTheEndOfTheNextEntrance) {
  LaunchWith({.tutorial_complete = true});
  Game().Wait(2.5);
  ASSERT_TRUE(RewardControl().ActiveSelf());
  GetScene().NotifyFocus(false);
  GetScene().Wall().Move(601.0);
  GetScene().NotifyFocus(true);
  Mark();

  EXPECT_EQ(Dolphin().collection_id, 0);
  EXPECT_TRUE(CarriedItem().ActiveSelf());
  RunTo(1.0);
  EXPECT_FALSE(RewardControl().ActiveSelf());
  EXPECT_EQ(Game().Tap("GetCollectionObj"), "no active object named \"GetCollectionObj\"");
  EXPECT_FALSE(Manager().GetConditionsFlag(0));
  EXPECT_EQ(Body().Parent(), &Pivot());  // still swimming in

  RunTo(kEntrance + kFrame);
  ASSERT_TRUE(RewardControl().ActiveSelf());
  EXPECT_EQ(RaisedFlags(), "isPassCollection");
  EXPECT_FALSE(Command().GetCommandState());
  ASSERT_EQ(Game().Tap("GetCollectionObj"), "");
  EXPECT_TRUE(Manager().GetConditionsFlag(0));
  EXPECT_EQ(Heard(kSeTouch), 1);
  Game().Wait(2.5);
  EXPECT_FALSE(RewardControl().ActiveSelf());  // offered once
  EXPECT_TRUE(Command().GetCommandState());
}

// Back from a long time away twice within one entrance: the second entrance swims its whole
// two seconds; the first one's end does not cut it short.
TEST_F(DolphinInteractionTest, ASecondEntranceEarlyInTheFirstSwimsItsWholeTime) {
  LaunchWith({.tutorial_complete = true, .tutorial_reward_owned = true});
  RunTo(0.5);
  GetScene().NotifyFocus(false);
  GetScene().Wall().Move(601.0);
  GetScene().NotifyFocus(true);
  Mark();

  RunTo(kEntrance - 0.25);  // past the first entrance's end
  EXPECT_EQ(Body().Parent(), &Pivot());
  EXPECT_FALSE(Command().GetCommandState());
  EXPECT_EQ(RaisedFlags(), "isSwimming");
  RunTo(kEntrance + kFrame);
  EXPECT_EQ(Body().Parent(), nullptr);
  ExpectNear(Body().Position(), kHomePosition, 1e-4f, "home");
  EXPECT_TRUE(Command().GetCommandState());
}

INSTANTIATE_TEST_SUITE_P(Times, ReturnFromBackground,
                         ::testing::Values(AwayCase{"exactly ten minutes", 600.0, false},
                                           AwayCase{"ten minutes and a second", 601.0, true}),
                         testing_support::LabelName());

}  // namespace
}  // namespace lagoon::testing
