// Touch input and throwing, the command menu and friend points, through the real input path
// of a headless game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/physics/physics.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinMesh.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/CommandScript.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "tests/game/game_fixture.h"

namespace lagoon {

struct ManagerTestAccess {
  static void HoldTarget(ManagerScript& manager, Vec3 target) {
    manager.ThrowState = ManagerScript::THROW_STATE::BEGIN;
    manager.ThrowPos3d = target;
  }
};

namespace testing {
namespace {

using SELECT_MENU = ManagerScript::SELECT_MENU;
using THROW_STATE = ManagerScript::THROW_STATE;
using THROW_TYPE = ManagerScript::THROW_TYPE;

class ThrowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play: every button
    LaunchAndStart();
    Game().Wait(2.5);  // past the dolphin's entrance
  }
  Vec3 Mouth() { return Dolphin().Owner().FindChild("MouthPos")->Position(); }
  float WaterY() { return GetScene().FindByName("WaterSurface")->Position().y; }
  // The screen point over the water at world (x, z).
  Vec2 Water(float x, float z) { return Game().ScreenPointOf(Vec3(x, WaterY(), z)); }
  void ChooseFood() { ASSERT_EQ(Game().Click("ButtonFood"), ""); }
  void ThrowAt(Vec2 screen) {
    Game().Press(screen);
    Game().Step();
    Game().Release();
    Game().Step();
  }
  int FishCount() {
    int count = 0;
    for (GameObject* o : GetScene().AllObjects()) count += o->GetComponent<FeedFishScript>() != nullptr ? 1 : 0;
    return count;
  }
  std::string PointText() { return GetScene().FindByPath("Canvas/PointText")->GetComponent<Text>()->text; }
};

// The platform says whether the pointer is a finger: a finger held still reads Stationary and
// a cancelled one Canceled, where a mouse button reads held (Moved) and released (Ended).
TEST_F(ThrowTest, TouchPhasesFollowTheTouchScreenFlag) {
  using TOUCH = ManagerScript::TouchInfo;
  struct Case {
    bool touch_screen;
    TOUCH held;
    TOUCH canceled;
  };
  for (const Case& c : {Case{false, TOUCH::Moved, TOUCH::Ended}, Case{true, TOUCH::Stationary, TOUCH::Canceled}}) {
    SCOPED_TRACE(c.touch_screen ? "touch screen" : "mouse");
    Game().GetInput().SetTouchScreen(c.touch_screen);
    Game().Press(Vec2(540.0f, 2300.0f));  // the sky: nothing else takes it
    Game().Step();
    EXPECT_EQ(Manager().GetTouch(), TOUCH::Began);
    Game().Step();
    EXPECT_EQ(Manager().GetTouch(), c.held);
    Game().GetInput().PointerCancel();
    Game().Step();
    EXPECT_EQ(Manager().GetTouch(), c.canceled);
    Game().Step();
    EXPECT_EQ(Manager().GetTouch(), TOUCH::None);
  }
}

TEST_F(ThrowTest, AFishThrownNearTheMouthIsEatenAndEarnsTenPoints) {
  ChooseFood();
  // Aim 0.9 units beside the mouth, on the water.
  const Vec3 mouth = Mouth();
  ThrowAt(Game().ScreenPointOf(Vec3(mouth.x + 0.9f, WaterY(), mouth.z)));
  EXPECT_EQ(Manager().GetTotalFood(), 1);
  EXPECT_NEAR(Manager().FoodMeter.Value(), 0.9f, 1e-3f);
  EXPECT_EQ(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::EAT);
  EXPECT_EQ(ManagerScript::friend_point, 0);
  Game().Wait(0.8);
  EXPECT_EQ(ManagerScript::friend_point, 10);
  EXPECT_EQ(FishCount(), 0);  // eaten
  Game().Wait(1.5);
  EXPECT_EQ(PointText(), "10");
}

// The catch is seen: the fish comes up from under the face (on the screen it stays below the
// eyes all the way), passes between the jaws and is inside the head, behind the rostrum's tip,
// when it is eaten; the gulp sounds then, a short spray comes from the lips, and the hearts
// start over the head.
TEST_F(ThrowTest, AFishForTheMouthGoesInBehindTheRostrumWithAGulp) {
  ChooseFood();
  const Vec3 mouth = Mouth();
  ThrowAt(Game().ScreenPointOf(Vec3(mouth.x, WaterY(), mouth.z)));
  const double thrown = GetScene().Clock().Time();
  GameObject* fish = nullptr;
  for (GameObject* o : GetScene().AllObjects()) {
    if (o->GetComponent<FeedFishScript>() != nullptr) fish = o;
  }
  ASSERT_NE(fish, nullptr);
  const DolphinLook& look = *Dolphin().Owner().GetComponent<DolphinLook>();
  const Handle<GameObject> flying(fish);
  Vec3 last = fish->Position();
  while (flying) {
    last = flying->Position();
    const float eyes = Game().ScreenPointOf(look.ShownPoint(Vec3(0.3f, 0.075f, 0.74f))).y;
    EXPECT_LT(Game().ScreenPointOf(last).y, eyes) << "over the eyes at " << GetScene().Clock().Time() - thrown;
    Game().Step();
    ASSERT_LT(GetScene().Clock().Time(), 10.0) << "the fish was never eaten";
  }
  // In the dolphin's own axes: on its middle line, between palate and floor level, and past
  // the lips into the head.
  const Vec3 inside = Vec3(glm::inverse(Dolphin().Owner().LocalToWorld()) * Vec4(last, 1.0f));
  const float tip = DolphinSpan().y;
  EXPECT_NEAR(inside.x, 0.0f, 0.02f);
  EXPECT_LT(inside.z, tip - 0.3f);
  EXPECT_GT(inside.z, 0.0f);
  for (const auto& played : Game().Audio().History()) EXPECT_NE(played.clip, "sounds/se_fish_water.wav");
  int gulps = 0;
  for (const auto& played : Game().Audio().History()) {
    if (played.clip != "sounds/se_gulp.wav") continue;
    ++gulps;
    EXPECT_NEAR(played.time - thrown, 0.8, 1.5 / 60);  // at the catch, not at the throw
  }
  EXPECT_EQ(gulps, 1);

  GameObject* spray = GetScene().FindByName("Splash");
  ASSERT_NE(spray, nullptr);
  EXPECT_TRUE(spray->GetComponent<ParticleSystem>()->IsPlaying());
  EXPECT_LT(glm::distance(spray->Position(), look.InsideMouth(0.1f)), 0.15f);
  const float head_top = Game().ScreenPointOf(look.ShownPoint(Vec3(0.0f, 0.38f, 0.3f))).y;
  for (const auto& heart : Manager().MoveHeartObj) EXPECT_GT(heart->Position().y, head_top);
  Game().Wait(FeedFishScript::kSplashSeconds + 0.05);
  EXPECT_EQ(GetScene().FindByName("Splash"), nullptr);
}

// Where the finger is pressed decides: on the mouth itself the marker shows its ring and the
// fish is eaten; on the head above it or on the body the ring stays off and it is not.
TEST_F(ThrowTest, APressOnTheMouthIsACatchAndOneOnTheHeadOrBodyIsNot) {
  struct Case {
    const char* label;
    Vec3 model_point;  // in the dolphin's own axes
    bool eaten;
  };
  GameObject& ring = *GetScene().FindByPath("Canvas/ThrowPoint/ReachRing");
  ChooseFood();
  for (const Case& c : {Case{"the mouth", Vec3(0.0f, 0.1f, 1.2f), true},
                        Case{"the forehead", Vec3(0.0f, 0.35f, 0.4f), false},
                        Case{"the flank", Vec3(0.3f, 0.1f, -0.3f), false}}) {
    SCOPED_TRACE(c.label);
    const Vec3 at = Vec3(Dolphin().Owner().LocalToWorld() * Vec4(c.model_point, 1.0f));
    Game().Press(Game().ScreenPointOf(at));
    Game().Step();
    ASSERT_TRUE(GetScene().FindByName("ThrowPoint")->ActiveSelf());
    EXPECT_EQ(ring.ActiveSelf(), c.eaten) << "the ring, before the finger lifts";
    const int32_t before = Manager().GetTotalFood();
    Game().Release();
    Game().Step();
    EXPECT_EQ(Manager().GetTotalFood(), before + (c.eaten ? 1 : 0));
    Game().Wait(3.0);
  }
}

// A fish that comes down on the dolphin's head or back bounces off: once it has settled it
// floats outside the body's box, where it can be seen, and a splash marked the bounce.
TEST_F(ThrowTest, AFishThatComesDownOnTheBodyFloatsBesideIt) {
  ChooseFood();
  const GameObject& body = Dolphin().Owner();
  for (const Vec3 model_point : {Vec3(0.0f, 0.35f, 0.4f), Vec3(0.25f, 0.2f, 0.6f), Vec3(-0.2f, 0.3f, 0.2f)}) {
    SCOPED_TRACE(::testing::Message() << "pressed at " << model_point.x << ", " << model_point.y << ", " << model_point.z);
    const Vec3 at = Vec3(body.LocalToWorld() * Vec4(model_point, 1.0f));
    ThrowAt(Game().ScreenPointOf(at));
    ASSERT_EQ(Manager().GetTotalFood(), 0);
    GameObject* fish = nullptr;
    for (GameObject* o : GetScene().AllObjects()) {
      if (o->GetComponent<FeedFishScript>() != nullptr && o->GetComponent<FeedFishScript>()->fishstate == 0) fish = o;
    }
    ASSERT_NE(fish, nullptr);
    bool splashed = false;
    for (int frame = 0; frame < 150; ++frame) {
      Game().Step();
      if (GameObject* spray = fish->FindChild("Splash")) splashed |= spray->GetComponent<ParticleSystem>()->IsPlaying();
    }
    EXPECT_EQ(fish->GetComponent<FeedFishScript>()->fishstate, 1);
    EXPECT_TRUE(splashed);
    const auto* box = body.GetComponent<BoxCollider>();
    const Vec3 local = Vec3(glm::inverse(body.LocalToWorld()) * Vec4(fish->Position(), 1.0f)) - box->center;
    EXPECT_TRUE(std::abs(local.x) > 0.5f * box->size.x || std::abs(local.z) > 0.5f * box->size.z)
        << "floats inside the body at " << local.x << ", " << local.z;
  }
}

// The burst of hearts goes up from where the points were earned, towards the counter, never
// down into the water.
TEST_F(ThrowTest, HeartsRiseFromWhereThePointsWereEarned) {
  const Vec3 earned = Dolphin().Owner().Position();
  const Vec2 start = Game().ScreenPointOf(earned);
  Manager().AddFriendPoint(earned, 10);
  for (int frame = 0; frame < 60; ++frame) {
    Game().Step();
    for (const auto& heart : Manager().MoveHeartObj) ASSERT_GE(heart->Position().y, start.y - 0.5f) << frame;
  }
}

// The marker gains its ring exactly where a fish is eaten: the ring shown while aiming and
// the throw's outcome agree, and a toy never shows it.
TEST_F(ThrowTest, TheMarkersRingShowsJustWhereAFishIsEaten) {
  struct Case {
    const char* label;
    float beside;  // units beside the mouth, on the water
    bool eaten;
  };
  GameObject& ring = *GetScene().FindByPath("Canvas/ThrowPoint/ReachRing");
  ChooseFood();
  for (const Case& c : {Case{"at the mouth", 0.0f, true}, Case{"just within", 0.9f, true},
                        Case{"just beyond", 1.05f, false}, Case{"far off", 3.0f, false}}) {
    SCOPED_TRACE(c.label);
    const Vec3 mouth = Mouth();
    Game().Press(Game().ScreenPointOf(Vec3(mouth.x + c.beside, WaterY(), mouth.z)));
    Game().Step();
    ASSERT_TRUE(GetScene().FindByName("ThrowPoint")->ActiveSelf());
    EXPECT_EQ(ring.ActiveSelf(), c.eaten);
    const int32_t before = Manager().GetTotalFood();
    Game().Release();
    Game().Step();
    ASSERT_EQ(Manager().GetTotalFood(), before + (c.eaten ? 1 : 0));
    Game().Wait(3.0);  // the dolphin is back at rest before the next throw
  }
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_EQ(Game().Click("ButtonBall"), "");
  Game().Press(Game().ScreenPointOf(Vec3(Mouth().x, WaterY(), Mouth().z)));
  Game().Step();
  EXPECT_FALSE(ring.ActiveSelf()) << "a toy is not eaten";
  Game().Release();
  Game().Step();
}

TEST_F(ThrowTest, AFishOneUnitFromTheMouthLandsOnTheWater) {
  ChooseFood();
  const Vec3 mouth = Mouth();
  const Vec3 aim(mouth.x + 1.05f, WaterY(), mouth.z);
  ThrowAt(Game().ScreenPointOf(aim));
  EXPECT_EQ(Manager().GetTotalFood(), 0);
  Game().Wait(1.5);
  ASSERT_EQ(FishCount(), 1);
  EXPECT_EQ(ManagerScript::friend_point, 0);
  EXPECT_NE(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::EAT);
}

TEST_F(ThrowTest, TheMouthTakesFishAimedCloserThanOneUnit) {
  struct Case {
    float offset;
    bool eaten;
  };
  for (const Case& c : {Case{0.0f, true}, Case{0.9f, true}, Case{0.999f, true}, Case{1.0f, false}, Case{1.5f, false}}) {
    ChooseFood();
    const int32_t food_before = Manager().GetTotalFood();
    ManagerTestAccess::HoldTarget(Manager(), Mouth() + Vec3(0.0f, 0.0f, c.offset));
    Manager().ObjThrow();
    EXPECT_EQ(Manager().GetTotalFood() - food_before, c.eaten ? 1 : 0) << c.offset;
    EXPECT_EQ(Dolphin().GetDolphinState() == DolphinScript::ACTION_TYPE::EAT, c.eaten) << c.offset;
    Dolphin().SetActionMove(DolphinScript::ACTION_TYPE::IDLE);
    Game().Wait(1.0);
  }
}

TEST_F(ThrowTest, NineFishEmptyTheMeterAndTheTenthOpensTheRefillOffer) {
  ChooseFood();
  for (int fish = 1; fish <= 9; ++fish) {
    ThrowAt(Water(-3.0f, -6.0f));
    EXPECT_EQ(Manager().GetFoodRunout(), fish == 9 ? 1 : 0) << fish;
  }
  const float left = Manager().FoodMeter.Value();
  EXPECT_LT(left, 0.1f);
  auto* offer = GetScene().FindComponent<FoodChargeAdScript>();
  EXPECT_FALSE(offer->IsOpen());
  ThrowAt(Water(-3.0f, -6.0f));
  EXPECT_TRUE(offer->IsOpen());
  EXPECT_NEAR(Manager().FoodMeter.Value(), left, 2e-3f);  // only refill ticks since
}

TEST_F(ThrowTest, AThrowThatLeavesExactlyATenthCountsARunOut) {
  ChooseFood();
  Manager().SetFoodMeter(0.2f);
  ManagerTestAccess::HoldTarget(Manager(), Vec3(-3.0f, WaterY(), -6.0f));
  Manager().ObjThrow();
  ASSERT_EQ(Manager().FoodMeter.Value(), 0.1f);
  EXPECT_EQ(Manager().GetFoodRunout(), 1);
}

TEST_F(ThrowTest, WithATenthLeftAPressOnTheWaterPlacesNoTargetAndOpensTheOffer) {
  ChooseFood();
  Manager().SetFoodMeter(0.1f);
  Game().Press(Water(2.0f, -7.0f));
  Game().Step();
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::SELECT);
  EXPECT_FALSE(Manager().ThrowPointObj->ActiveSelf());
  EXPECT_TRUE(GetScene().FindComponent<FoodChargeAdScript>()->IsOpen());
}

TEST_F(ThrowTest, ARefusedThrowKeepsTheHeldTarget) {
  ChooseFood();
  Game().Press(Water(2.0f, -7.0f));
  Game().Step();
  ASSERT_EQ(Manager().ThrowState, THROW_STATE::BEGIN);
  Manager().SetFoodMeter(0.1f);  // exactly one fish's worth: refused
  Game().Release();
  Game().Step();
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::BEGIN);
  EXPECT_EQ(FishCount(), 0);
  Manager().SetFoodMeter(0.5f);
  // The refusal opened the refill offer over the water; the player closes it.
  ASSERT_TRUE(GetScene().FindComponent<FoodChargeAdScript>()->IsOpen());
  GetScene().FindComponent<FoodChargeAdScript>()->PushFoodChargeAdCloseButton();
  Game().Press(Water(2.0f, -7.0f));
  Game().Step();
  Game().Release();
  Game().Step();
  EXPECT_EQ(FishCount(), 1);
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::SELECT);
}

TEST_F(ThrowTest, DraggingOffTheWaterCancelsTheTarget) {
  ChooseFood();
  Game().Press(Vec2(540.0f, 2300.0f));  // the sky: no target
  Game().Step();
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::SELECT);
  Game().Drag(Water(1.0f, -8.0f));
  Game().Step();
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::BEGIN);
  EXPECT_TRUE(Manager().ThrowPointObj->ActiveSelf());
  Game().Drag(Vec2(540.0f, 2300.0f));
  Game().Step();
  EXPECT_EQ(Manager().ThrowState, THROW_STATE::SELECT);
  EXPECT_FALSE(Manager().ThrowPointObj->ActiveSelf());
  Game().Release();
  Game().Step();
  EXPECT_EQ(FishCount(), 0);
  EXPECT_NEAR(Manager().FoodMeter.Value(), 1.0f, 1e-6f);
}

TEST_F(ThrowTest, WithoutAThrowingMenuTouchesDoNothing) {
  for (const char* button : {"", "ButtonHand"}) {
    if (*button != '\0') {
      ASSERT_EQ(Game().Click(button), "");
    }
    ThrowAt(Water(0.0f, -7.0f));
    EXPECT_EQ(Manager().ThrowState, THROW_STATE::SELECT) << button;
    EXPECT_EQ(FishCount(), 0) << button;
  }
}

TEST_F(ThrowTest, TheHighlightSitsOnTheChosenButtonAndTurns) {
  GameObject& highlight = *GetScene().FindByPath("Canvas/ButtonSelect");
  struct Case {
    const char* button;
    float size;
    THROW_TYPE throw_type;
  };
  for (const Case& c : {Case{"ButtonFood", 304.0f, THROW_TYPE::FISH}, Case{"ButtonHand", 256.0f, THROW_TYPE::NON}}) {
    ASSERT_EQ(Game().Click(c.button), "");
    EXPECT_TRUE(highlight.ActiveSelf());
    EXPECT_NEAR(glm::distance(highlight.Position(), GetScene().FindByName(c.button)->Position()), 0.0f, 1e-3f);
    EXPECT_EQ(highlight.GetComponent<RectTransform>()->SizeDelta(), Vec2(c.size)) << c.button;
    EXPECT_EQ(Manager().ThrowType, c.throw_type) << c.button;
  }
  // 15 degrees a second about z, steadily.
  const float before = highlight.LocalEuler().z;
  Game().Wait(1.0);
  const float turned = std::fmod(highlight.LocalEuler().z - before + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 15.0f, 0.5f);
}

TEST_F(ThrowTest, MenuCallsOutsideTheirRangesChangeNothing) {
  ChooseFood();
  Manager().ClickMenuButton(SELECT_MENU::NON, Vec3(0.0f), 10);
  Manager().ClickMenuButton(SELECT_MENU::MAX, Vec3(0.0f), 10);
  EXPECT_FALSE(Manager().ChangeThrowType(THROW_TYPE::MAX).Ok());
  EXPECT_EQ(Manager().SelectMenu, SELECT_MENU::FOOD);
  EXPECT_EQ(Manager().ThrowType, THROW_TYPE::FISH);
}

TEST_F(ThrowTest, FoodButtonFollowsTheMeterAndTheMenu) {
  auto* food = GetScene().FindByName("ButtonFood")->GetComponent<Button>();
  auto* hand = GetScene().FindByName("ButtonHand")->GetComponent<Button>();
  auto* command = GetScene().FindComponent<CommandScript>();
  struct Step {
    bool menu_on;
    float meter;
    bool food_enabled;
  };
  const Step steps[] = {{true, 0.05f, false}, {true, 0.1f, true}, {false, 0.5f, false}, {false, 0.05f, false},
                        {false, 0.6f, false}, {true, 0.6f, true}};
  for (const Step& s : steps) {
    if (command->CommandState != s.menu_on) command->ButtonState(s.menu_on);
    Manager().SetFoodMeter(s.meter);
    EXPECT_EQ(food->interactable, s.food_enabled) << s.menu_on << " " << s.meter;
    EXPECT_EQ(hand->interactable, s.menu_on);
    EXPECT_FLOAT_EQ(GetScene().FindByName("TimeRing")->GetComponent<Image>()->fill_amount, s.meter);
  }
}

TEST_F(ThrowTest, ToyButtonOpensThenConfirmsAndTheWaveCounts) {
  auto* toy = GetScene().FindComponent<ButtonToyScript>();
  auto* point = GetScene().FindComponent<PointManagerScript>();
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  EXPECT_TRUE(toy->ButtonToySub->ActiveSelf());
  EXPECT_EQ(Manager().ThrowType, THROW_TYPE::BALL);
  ASSERT_EQ(Game().Click("ButtonSwimRing"), "");
  EXPECT_FALSE(toy->ButtonToySub->ActiveSelf());
  EXPECT_EQ(Manager().ThrowType, THROW_TYPE::SWIM_RING);
  EXPECT_EQ(toy->ButtonToy->GetComponent<Image>()->sprite, toy->ButtonToySprite0[1]);
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  EXPECT_TRUE(toy->ButtonToySub->ActiveSelf());
  EXPECT_EQ(Manager().ThrowType, THROW_TYPE::SWIM_RING);
  point->HidePoint();
  ASSERT_EQ(Game().Click("ButtonToy"), "");  // the second click confirms
  EXPECT_FALSE(toy->ButtonToySub->ActiveSelf());
  EXPECT_TRUE(point->Shown());

  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_EQ(Game().Click("ButtonWave"), "");
  EXPECT_EQ(Manager().GetTotalWave(), 1);
  EXPECT_EQ(Manager().SelectMenu, SELECT_MENU::TOY);
  EXPECT_EQ(Manager().ThrowType, THROW_TYPE::SWIM_RING);
}

TEST_F(ThrowTest, AToyThrowCountsAndShrinksTheRing) {
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_EQ(Game().Click("ButtonBall"), "");
  auto* point = GetScene().FindComponent<PointManagerScript>();
  point->LvTimer = 0.05f;
  ThrowAt(Water(1.0f, -6.0f));
  EXPECT_EQ(Manager().GetTotalBall(), 1);
  EXPECT_EQ(point->LvTimer, 0.0f);
  GameObject* ball = nullptr;
  for (GameObject* o : GetScene().AllObjects()) {
    if (o->Name().rfind("Ball", 0) == 0 && o->Parent() == GetScene().FindByName("ToyParent")) ball = o;
  }
  ASSERT_NE(ball, nullptr);
}

// [Friend points] ----------------------------------------------------------------------

TEST_F(ThrowTest, AnAwardFliesHeartsAndCountsUpASecondLater) {
  ManagerScript::friend_point = 40;
  Manager().AddFriendPoint(Dolphin().Owner().Position(), 10);
  EXPECT_EQ(ManagerScript::friend_point, 50);
  int shown = 0;
  for (const auto& heart : Manager().MoveHeartObj) shown += heart->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 5);  // five hearts, not ten
  Game().Wait(0.99);
  EXPECT_NE(PointText(), "50");
  std::vector<std::string> texts;
  int first_tick = -1;  // frames of the count's first and last step
  int last_tick = -1;
  for (int frame = 0; frame < 40; ++frame) {
    Game().Step();
    if (texts.empty() || texts.back() != PointText()) {
      texts.push_back(PointText());
      if (texts.back() == "41") first_tick = frame;
      last_tick = frame;
    }
  }
  // The total at once, then the count restarts at old + 1 and ends on the total.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.back(), "50");
  EXPECT_THAT(texts, ::testing::Contains("41"));
  // Ten steps 0.05 seconds apart.
  EXPECT_NEAR((last_tick - first_tick) / 60.0, 0.45, 1.0 / 60);
  // Every heart ends its flight on the icon.
  Game().Wait(2.0);
  for (const auto& heart : Manager().MoveHeartObj) {
    EXPECT_NEAR(glm::distance(heart->Position(), GetScene().FindByPath("Canvas/PointIcon")->Position()), 0.0f, 1e-3f);
  }
}

TEST_F(ThrowTest, AOnePointAwardFliesOnlyTheFirstHeart) {
  Manager().AddFriendPoint(Dolphin().Owner().Position(), 1);
  for (size_t i = 0; i < Manager().MoveHeartObj.size(); ++i) {
    EXPECT_EQ(Manager().MoveHeartObj[i]->ActiveSelf(), i == 0) << "heart " << i;
  }
}

// A second before the first flight ends every heart is flying home and swelling; the new
// award's flights only move them after their first pause of at least 0.1 seconds.
TEST_F(ThrowTest, ANewAwardStopsTheHeartsEarlierFlights) {
  Manager().AddFriendPoint(Dolphin().Owner().Position(), 10);
  Game().Wait(1.0);
  Manager().AddFriendPoint(Dolphin().Owner().Position() + Vec3(2.0f, 1.0f, 0.0f), 10);
  std::vector<Vec3> restarted;
  for (const auto& heart : Manager().MoveHeartObj) restarted.push_back(heart->Position());
  Game().Frames(5);
  for (size_t i = 0; i < Manager().MoveHeartObj.size(); ++i) {
    const GameObject& heart = *Manager().MoveHeartObj[i];
    EXPECT_EQ(heart.Position(), restarted[i]) << "heart " << i;
    EXPECT_EQ(heart.LocalScale(), Vec3(1.0f)) << "heart " << i;
  }
}

TEST_F(ThrowTest, OverlappingAwardsEndOnTheTotalAndTheTextRunsPastTheCap) {
  ManagerScript::friend_point = 99995;
  std::vector<std::string> texts;
  auto watch = [&](double seconds) {
    for (int64_t f = 0; f < std::llround(seconds * 60); ++f) {
      Game().Step();
      if (texts.empty() || texts.back() != PointText()) texts.push_back(PointText());
    }
  };
  Manager().AddFriendPoint(Dolphin().Owner().Position(), 10);
  watch(0.5);
  Manager().AddFriendPoint(Dolphin().Owner().Position(), 1);
  watch(2.0);
  EXPECT_EQ(ManagerScript::friend_point, 100006);
  // Capped at first, then the count runs on past the cap; the last word is the total.
  ASSERT_FALSE(texts.empty());
  EXPECT_THAT(texts, ::testing::Contains("99999"));
  EXPECT_THAT(texts, ::testing::Contains("100003"));
  EXPECT_EQ(texts.back(), "100006");
}

}  // namespace
}  // namespace testing
}  // namespace lagoon
