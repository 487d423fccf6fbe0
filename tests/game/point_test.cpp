// The target ring: where it is shown, how quick throws shrink it and the level timer grows it
// back, the toys its trigger reports (and everything it ignores), and the toy it keeps for
// the dolphin, driven through a real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "game/ui/TutorialScript.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/PointScript.h"
#include "game/water/ToyScript.h"
#include "tests/game/ring_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon {

// Drives a running headless game and checks the target ring from both ends: through its own
// methods, and through button clicks and throws on the screen. The state number ties most cases
// together: 0 before use, 1 once placed, 2 after a toy has hit, 3 once the toy is given back or
// the fetch has ended without it. Placing the ring leaves its hit collider off, and only a later
// HideAvoidArea turns it on, so tests that expect a hit through the collider must do both in that
// order. Size follows separately from LvTimer, which throws lower and ticks raise. This struct
// reaches the tick and the rescale directly, so level tests need not run frames.
struct PointManagerTestAccess {
  static void Ticks(PointManagerScript& ring, int count) {
    for (int i = 0; i < count; ++i) ring.LevelTick();
  }
  static void Rescale(PointManagerScript& ring) { ring.PointScaleUpdate(); }
};

namespace testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;

constexpr const char* kSeSuccess = "sounds/se_success.wav";
constexpr int kFlightFrames = 72;  // a throw's 1.2 s

// Shared helpers for the suites below, which derive from this class to add their own parameter
// tables.
class PointTest : public RingTest {
 protected:
  GameObject& RingObject() { return *Ring().Point; }
  MeshCollider& HitCollider() { return *Ring().HitCollider; }
  // Counts over the whole audio history of the session, not since the last call, so tests compare
  // it with a running total.
  int Successes() {
    int count = 0;
    for (const auto& played : Game().Audio().History()) count += played.clip == kSeSuccess ? 1 : 0;
    return count;
  }
  // The real path: the toy command with a ball, which shows the ring.
  void ChooseBall() {
    // A failed ASSERT in a helper returns from the helper only; the calling test carries on, and
    // its later checks then fail too.
    ASSERT_EQ(Game().Click("ButtonToy"), "");
    ASSERT_EQ(Game().Click("ButtonBall"), "");
  }
  // A throw at the water under the given point, through the screen.
  void ThrowAt(Vec3 world) {
    // The height of the given point is ignored and replaced by the water's. Press and release each
    // get a step of their own, because the press is what shows a hidden ring and the release is
    // what throws and arms it.
    Game().Press(Game().ScreenPointOf(Vec3(world.x, kWaterY, world.z)));
    Game().Step();
    Game().Release();
    Game().Step();
  }
  // The order is that of the scene's object list. Callers take back() as the toy thrown last, so
  // they rely on new objects being listed at the end.
  std::vector<ToyScript*> Toys() {
    std::vector<ToyScript*> toys;
    for (GameObject* o : GetScene().AllObjects()) {
      if (auto* toy = o->GetComponent<ToyScript>()) toys.push_back(toy);
    }
    return toys;
  }
};

void ExpectScale(const GameObject& object, Vec3 expected) {
  // Compares the local scale, part by part, with a small tolerance because the expected values
  // come from float arithmetic.
  const Vec3 scale = object.LocalScale();
  EXPECT_NEAR(scale.x, expected.x, 1e-5f) << object.Name();
  EXPECT_NEAR(scale.y, expected.y, 1e-5f) << object.Name();
  EXPECT_NEAR(scale.z, expected.z, 1e-5f) << object.Name();
}

// [Level timer and scale] --------------------------------------------------------------

TEST_F(PointTest, StartsHiddenUnusedAndFullyRested) {
  EXPECT_EQ(Ring().GetPointstate(), 0);
  EXPECT_FALSE(RingObject().ActiveSelf());
  EXPECT_FALSE(Ring().GetToyFlag());
  EXPECT_EQ(Ring().lv, 0);
  EXPECT_EQ(Ring().LvTimer, 1.0f);
  EXPECT_EQ(Ring().scale, 2.0f);
  // Only x and y follow the ring's scale; z stays 1 at every size.
  ExpectScale(RingObject(), Vec3(2.0f, 2.0f, 1.0f));
}

TEST_F(PointTest, TenQuickThrowsFromRestedMakeTheRingSmallest) {
  // Ten steps of a tenth use up the full 1.0. The call goes by script and method name, and an
  // empty string means it succeeded.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Game().Call("PointManagerScript", "ReduceLvTimer", {}), "");
  EXPECT_EQ(Ring().LvTimer, 0.0f);
  // ReduceLvTimer is followed by an explicit rescale here, so that lv and scale are read from the
  // new timer value and no tick has added to it.
  PointManagerTestAccess::Rescale(Ring());
  EXPECT_EQ(Ring().lv, 2);
  EXPECT_FLOAT_EQ(Ring().scale, 0.3f);
  ExpectScale(RingObject(), Vec3(0.3f, 0.3f, 1.0f));
  // The sparkle lies flat: half the ring's scale goes to its x and z, 0.3 * 0.5 = 0.15, while y
  // stays 1.
  ExpectScale(*Ring().PointParticle, Vec3(0.15f, 1.0f, 0.15f));
  Ring().ReduceLvTimer();
  EXPECT_EQ(Ring().LvTimer, 0.0f);  // never below 0
}

TEST_F(PointTest, FromEmptyItStartsGrowingAfter331TicksAndIsLargeAfter661) {
  // A tick adds 0.001. After 330 ticks the timer is at 0.33, which is not yet above the bound.
  // Tick 331 gives 0.331 and a scale of about 0.3 + 0.001 * 3 * 1.7 = 0.305. At 660 ticks the
  // scale is about 1.983, and tick 661 passes 0.66 and jumps to the full 2.0.
  Ring().LvTimer = 0.0f;
  PointManagerTestAccess::Ticks(Ring(), 330);
  EXPECT_EQ(Ring().lv, 2);
  EXPECT_FLOAT_EQ(Ring().scale, 0.3f);
  PointManagerTestAccess::Ticks(Ring(), 1);
  EXPECT_EQ(Ring().lv, 1);
  EXPECT_GT(Ring().scale, 0.3f);
  EXPECT_LT(Ring().scale, 0.31f);
  PointManagerTestAccess::Ticks(Ring(), 329);  // 660
  EXPECT_EQ(Ring().lv, 1);
  EXPECT_LT(Ring().scale, 2.0f);
  EXPECT_GT(Ring().scale, 1.97f);
  PointManagerTestAccess::Ticks(Ring(), 1);  // 661
  EXPECT_EQ(Ring().lv, 0);
  EXPECT_EQ(Ring().scale, 2.0f);
  // 661 + 400 ticks would carry the timer to about 1.061, so this reaches the upper limit.
  PointManagerTestAccess::Ticks(Ring(), 400);
  EXPECT_EQ(Ring().LvTimer, 1.0f);  // never above 1
}

TEST_F(PointTest, TheLevelTimerTicksEvery60MillisecondsShownOrNot) {
  ASSERT_FALSE(RingObject().ActiveSelf());
  // Halfway leaves room on both sides: 0.5 + 100 * 0.001 = 0.6 meets neither limit and stays
  // within level 1.
  Ring().LvTimer = 0.5f;
  Game().Wait(6.0);  // 100 ticks
  // The tolerance is one and a half ticks, since the wait may hold a tick more or less than 100.
  // For the same reason the scale below is compared with the ring's own value, not a fixed number.
  EXPECT_NEAR(Ring().LvTimer, 0.6f, 0.0015f);
  EXPECT_EQ(Ring().lv, 1);
  ExpectScale(RingObject(), Vec3(Ring().scale, Ring().scale, 1.0f));
}

struct BoundCase {
  const char* name;
  // Written straight into LvTimer, from 0 (empty) to 1 (fully rested).
  float lv_time;
  int32_t lv;
  // Level 0 is a fixed 2.0 and level 2 a fixed 0.3. Level 1 runs between them as 0.3 + (timer -
  // 0.33) * 3 * 1.7, so a timer of 0.5 gives 0.3 + 0.17 * 5.1 = 1.167.
  float scale;
};

class LevelBound : public PointTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(LevelBound, PicksTheLevelAndScale) {
  Ring().LvTimer = GetParam().lv_time;
  // Rescales without a tick; a tick would first add 0.001 and push the "exactly" cases over their
  // bounds.
  PointManagerTestAccess::Rescale(Ring());
  EXPECT_EQ(Ring().lv, GetParam().lv);
  EXPECT_NEAR(Ring().scale, GetParam().scale, 1e-5f);
  const float s = GetParam().scale;
  ExpectScale(RingObject(), Vec3(s, s, 1.0f));
  ExpectScale(*Ring().PointParticle, Vec3(s * 0.5f, 1.0f, s * 0.5f));
}

// Both tests are strict "greater than", at exactly 0.66 and 0.33 as 32-bit floats.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelBound,
    ::testing::Values(BoundCase{"rested", 1.0f, 0, 2.0f},
                      BoundCase{"just above 0.66", std::nextafter(0.66f, 1.0f), 0, 2.0f},
                      BoundCase{"exactly 0.66", 0.66f, 1, 0.3f + (0.66f - 0.33f) * 3.0f * 1.7f},
                      BoundCase{"halfway", 0.5f, 1, 0.3f + 0.17f * 3.0f * 1.7f},
                      BoundCase{"just above 0.33", std::nextafter(0.33f, 1.0f), 1, 0.3f},
                      BoundCase{"exactly 0.33", 0.33f, 2, 0.3f}, BoundCase{"empty", 0.0f, 2, 0.3f}),
    testing_support::LabelName{});

// A toy thrown by the finger takes a tenth off the level timer, once, never below 0 (a level
// tick may fall within the throw's frames: hence one step's leeway).
struct ThrowCostCase {
  const char* name;
  float before;
  // Not always before minus 0.1: 0.05 would go to -0.05 and is held at 0.
  float after;
};

class ThrowCost : public PointTest, public ::testing::WithParamInterface<ThrowCostCase> {};

TEST_P(ThrowCost, OneToyThrownTakesATenthOffTheLevelTimer) {
  ChooseBall();
  // Set after the menu clicks, so that ticks during them do not shift the starting value.
  Ring().LvTimer = GetParam().before;
  ThrowAt(Vec3(1.0f, kWaterY, -6.0f));
  ASSERT_EQ(Manager().GetTotalBall(), 1);  // one throw, and it was made
  EXPECT_NEAR(Ring().LvTimer, GetParam().after, PointManagerScript::kRefillStep);
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowCost,
                         ::testing::Values(ThrowCostCase{"rested", 1.0f, 0.9f}, ThrowCostCase{"halfway", 0.5f, 0.4f},
                                           ThrowCostCase{"a twentieth left", 0.05f, 0.0f}),
                         testing_support::LabelName{});

// [Showing, hiding, arming] ------------------------------------------------------------

TEST_F(PointTest, SetPointPlacesAHiddenRingWithinItsRangesUnarmedAndAsksForTheTutorialStep) {
  // The place varies within a range, so one placement would prove little. Each round hides the
  // ring first, because SetPoint leaves a shown ring where it is.
  for (int i = 0; i < 40; ++i) {
    Ring().HidePoint();
    // Turns the collider on, so that finding it off after SetPoint shows that placing disarms the
    // ring.
    Ring().HideAvoidArea();  // armed from an earlier throw
    ASSERT_EQ(Game().Call("PointManagerScript", "SetPoint", {}), "");
    const Vec3 at = RingObject().Position();
    EXPECT_GE(at.x, -2.3f);
    EXPECT_LE(at.x, 2.3f);
    EXPECT_GE(at.z, -9.0f);
    EXPECT_LE(at.z, -8.0f);
    EXPECT_FLOAT_EQ(at.y, 2.6f);
    EXPECT_FALSE(HitCollider().Enabled());
    EXPECT_TRUE(Ring().AvoidArea->ActiveSelf());
    EXPECT_TRUE(RingObject().ActiveSelf());
    EXPECT_TRUE(Ring().Shown());
    EXPECT_EQ(Ring().GetPointstate(), 1);
  }
  EXPECT_EQ(GetScene().FindComponent<TutorialScript>()->TutorialStep, 5);
}

TEST_F(PointTest, SetPointOnAShownRingKeepsItsPlaceAndItsCollider) {
  Ring().SetPoint();
  ASSERT_EQ(Game().Call("PointManagerScript", "HideAvoidArea", {}), "");
  EXPECT_TRUE(HitCollider().Enabled());
  EXPECT_FALSE(Ring().AvoidArea->ActiveSelf());
  const Vec3 at = RingObject().Position();
  // Changes the size the ring ought to have, from 2.0 to 0.3. The new scale then proves that the
  // second SetPoint did run, although place and collider stay the same.
  Ring().LvTimer = 0.0f;
  Ring().SetPoint();
  EXPECT_EQ(RingObject().Position(), at);
  EXPECT_TRUE(HitCollider().Enabled());
  EXPECT_FALSE(Ring().AvoidArea->ActiveSelf());
  EXPECT_FLOAT_EQ(Ring().scale, 0.3f);  // rescaled all the same
}

TEST_F(PointTest, HidingTheRingLeavesItsState) {
  Ring().SetPoint();
  ASSERT_EQ(Game().Call("PointManagerScript", "HidePoint", {}), "");
  EXPECT_FALSE(RingObject().ActiveSelf());
  EXPECT_FALSE(Ring().Shown());
  // The state does not tell whether the ring can be seen: 1 holds here with the ring hidden, and
  // Shown() is the one to ask.
  EXPECT_EQ(Ring().GetPointstate(), 1);
}

// [Toys through the ring] --------------------------------------------------------------

struct ThrownToyCase {
  const char* name;
  const char* button;  // of the toy sub-menu
};

class ThroughTheRing : public PointTest, public ::testing::WithParamInterface<ThrownToyCase> {};

TEST_P(ThroughTheRing, StartsTheFetchOnceAndTheNextToyMissesTheHiddenRing) {
  ASSERT_EQ(Game().Click("ButtonToy"), "");
  ASSERT_EQ(Game().Click(GetParam().button), "");
  // Kept as a copy, so the second throw can aim at the same spot after the ring is hidden.
  const Vec3 ring = RingObject().Position();
  ThrowAt(ring);
  EXPECT_TRUE(HitCollider().Enabled());  // the throw armed it
  EXPECT_FALSE(Ring().AvoidArea->ActiveSelf());
  ToyScript* first = Toys().back();
  // Stops at the frame of the hit, or after the full flight, so the checks below see the game just
  // after the hit.
  for (int frame = 0; frame < kFlightFrames && Ring().GetPointstate() != 2; ++frame) Game().Step();
  ASSERT_EQ(Ring().GetPointstate(), 2);
  EXPECT_EQ(Ring().hit_toy.Get(), first);
  EXPECT_FALSE(RingObject().ActiveSelf());
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::TOY);
  EXPECT_EQ(Successes(), 1);
  const auto& played = Game().Audio().History().back();
  EXPECT_EQ(played.source, "TargetPoint");
  // A new fetch would run under another tween id, so an unchanged id later shows that the second
  // toy started nothing.
  const TweenId fetch = Dolphin().sequence.Id();

  ThrowAt(ring);  // while the dolphin fetches: the ring stays hidden
  ToyScript* second = Toys().back();
  ASSERT_NE(second, first);
  // Longer than the 1.2 s flight, so the second toy has come down before it is checked.
  Game().Wait(1.5);
  EXPECT_EQ(second->toystate, 1);  // landed and floats
  EXPECT_EQ(Successes(), 1);
  EXPECT_EQ(Dolphin().sequence.Id(), fetch);  // no second fetch
  EXPECT_EQ(Ring().hit_toy.Get(), first);
  EXPECT_FALSE(RingObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Toys, ThroughTheRing,
                         ::testing::Values(ThrownToyCase{"ball", "ButtonBall"},
                                           ThrownToyCase{"swim ring", "ButtonSwimRing"}),
                         testing_support::LabelName{});

struct ArmingCase {
  const char* name;
  bool armed;  // a toy was thrown since the ring was placed
};

class Arming : public PointTest, public ::testing::WithParamInterface<ArmingCase> {};

// Placing alone leaves the collider off, so the same toy on the same path counts only in the armed
// case.
TEST_P(Arming, DecidesWhetherAToyPassingThroughCounts) {
  Ring().SetPoint();
  if (GetParam().armed) Ring().HideAvoidArea();
  const Vec3 ring = RingObject().Position();
  // A toy built by hand: the tag and ToyScript make it one for the ring, and without gravity the
  // tween alone sets its path.
  GameObject& toy = GetScene().CreateObject("Ball");
  toy.SetTag("Toy");
  toy.AddComponent<SphereCollider>()->is_trigger = true;
  toy.AddComponent<Rigidbody>()->use_gravity = false;
  ToyScript& script = *toy.AddComponent<ToyScript>();
  // Starts 1.5 above the ring and ends 1.5 below it, slightly off centre but inside the rested
  // ring of scale 2. The 0.6 s wait outlasts the 0.5 s tween.
  toy.SetPosition(ring + Vec3(0.3f, 1.5f, -0.3f));
  GetScene().Tweens().MoveY(toy, ring.y - 1.5f, 0.5f);  // straight down through the ring
  Game().Wait(0.6);
  EXPECT_EQ(Ring().GetPointstate(), GetParam().armed ? 2 : 1);
  EXPECT_EQ(Ring().hit_toy.Get(), GetParam().armed ? &script : nullptr);
  EXPECT_EQ(Successes(), GetParam().armed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(States, Arming,
                         ::testing::Values(ArmingCase{"armed", true}, ArmingCase{"placed anew", false}),
                         testing_support::LabelName{});

struct PasserCase {
  const char* name;
  const char* tag;
};

// The ring is armed and its trigger is called directly, so a passer is turned down for what it is
// and not because the collider was off or was missed. The untagged ball shows that the name does
// not count.
class Passer : public PointTest, public ::testing::WithParamInterface<PasserCase> {};

TEST_P(Passer, ThatIsNoToyChangesNothing) {
  Ring().SetPoint();
  Ring().HideAvoidArea();
  GameObject& other = GetScene().CreateObject(GetParam().name);
  other.SetTag(GetParam().tag);
  PointScript* trigger = HitCollider().Owner().GetComponent<PointScript>();
  ASSERT_NE(trigger, nullptr);  // the trigger volume is the ring's collider
  trigger->OnTriggerEnter(other);
  EXPECT_EQ(Ring().GetPointstate(), 1);
  EXPECT_TRUE(RingObject().ActiveSelf());
  EXPECT_FALSE(Ring().GetToyFlag());
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
  EXPECT_EQ(Successes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Objects, Passer,
                         ::testing::Values(PasserCase{"Fish", "Untagged"}, PasserCase{"Wave", "Wave"},
                                           PasserCase{"Ball named but untagged", "Untagged"},
                                           PasserCase{"Dolphin", "Player"}),
                         testing_support::LabelName{});

TEST_F(PointTest, AFishThrownThroughTheArmedRingChangesNothing) {
  // Armed after the food command, which takes a ring off the water as it is chosen.
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  Ring().SetPoint();
  Ring().HideAvoidArea();
  ThrowAt(RingObject().Position());
  Game().Wait(1.5);
  EXPECT_EQ(Ring().GetPointstate(), 1);
  EXPECT_TRUE(RingObject().ActiveSelf());
  EXPECT_EQ(Successes(), 0);
  const auto& log = GetScene().GetLog().Lines();
  // Without this check, a fish that missed the ring would pass the test just as well.
  EXPECT_NE(std::find(log.begin(), log.end(), "HitArea"), log.end());  // it did pass through
}

TEST_F(PointTest, AHitIsSilentWhenSoundIsOff) {
  // The running game is ended before the store is written, and a new one launched after, so that
  // the new game starts with the mute setting in place.
  session_.reset();
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SoundMuteFlag", 1);
  });
  LaunchAndStart();
  Ring().SetPoint();
  Ring().HitToy(FloatingToy(0.0f, -8.5f));
  EXPECT_EQ(Ring().GetPointstate(), 2);
  EXPECT_EQ(Successes(), 0);
}

TEST_F(PointTest, AHitBurstsTheSparkleWhereTheRingWasForAMoment) {
  Ring().SetPoint();
  const Vec3 ring = RingObject().Position();
  auto& sparkle = *Ring().PointParticle->GetComponent<ParticleSystem>();
  EXPECT_FALSE(sparkle.IsPlaying());
  // Reports the hit directly, with no throw or flight, so the burst can be checked at once and at
  // a known place.
  Ring().HitToy(FloatingToy(ring.x, ring.z));
  EXPECT_TRUE(sparkle.IsPlaying());
  EXPECT_EQ(Ring().PointParticle->Position(), ring);
  Game().Wait(PointManagerScript::kBurstSeconds + 0.05);
  EXPECT_FALSE(sparkle.IsPlaying());
}

// [The toy it keeps] -------------------------------------------------------------------

TEST_F(PointTest, TheToyPositionIsZeroBeforeAnyHitAndAfterTheToyIsGone) {
  // Zero is also a valid position, so GetToyFlag is what tells a real toy position from none.
  EXPECT_EQ(Ring().GetToyPos(), Vec3(0.0f));
  Ring().SetPoint();
  ToyScript& toy = FloatingToy(1.0f, -8.5f);
  Ring().HitToy(toy);
  EXPECT_TRUE(Ring().GetToyFlag());
  EXPECT_EQ(Ring().GetToyPos(), toy.Owner().Position());
  GetScene().Destroy(toy.Owner());
  // One step after Destroy, before the ring is asked again about its toy.
  Game().Step();
  EXPECT_FALSE(Ring().GetToyFlag());
  EXPECT_EQ(Ring().GetToyPos(), Vec3(0.0f));
}

TEST_F(PointTest, WithItsToyGoneHandingOverAndGivingBackMoveNoToyButEndTheFetch) {
  Ring().SetPoint();
  ToyScript& toy = FloatingToy(1.0f, -8.5f);
  Ring().HitToy(toy);
  GetScene().Destroy(toy.Owner());
  Game().Step();
  GameObject& mouth = *Dolphin().MouthPos;
  // Counted beforehand, because the mouth may already have children of its own; only a change
  // would mean something was attached.
  const size_t children = mouth.Children().size();
  Ring().SetDolphinToy(mouth);
  ASSERT_EQ(Game().Call("PointManagerScript", "ReturnToy", {}), "");
  EXPECT_EQ(mouth.Children().size(), children);
  // State 3 matters even with no toy to return: from there the next toy target can bring the ring
  // back.
  EXPECT_EQ(Ring().GetPointstate(), 3);
}

// The whole way, as a player meets it: a ball through the ring, washed away by the wave
// before the dolphin gets there; once the fetch is over, the next toy target brings the
// ring back.
TEST_F(PointTest, AfterAToyWashedAwayTheNextToyTargetShowsTheRingAgain) {
  ChooseBall();
  ToyScript& toy = FloatingToy(0.0f, -8.5f);
  Ring().HitToy(toy);
  GetScene().Destroy(toy.Owner());
  Game().Wait(3.0);  // the fetch plays out with nothing to fetch
  ASSERT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
  ASSERT_FALSE(RingObject().ActiveSelf());
  // A press without a release: aiming alone must bring the ring back, and the collider is checked
  // only after the release has thrown the toy.
  Game().Press(Game().ScreenPointOf(Vec3(2.0f, kWaterY, -6.0f)));
  Game().Step();
  EXPECT_TRUE(RingObject().ActiveSelf());
  EXPECT_EQ(Ring().GetPointstate(), 1);
  Game().Release();
  Game().Step();
  EXPECT_TRUE(HitCollider().Enabled());
}

struct CarriedCase {
  const char* name;  // the template
};

class Carried : public PointTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(Carried, TheToyRidesInTheMouthWithoutBodyOrCollider) {
  Ring().SetPoint();
  ToyScript& toy = FloatingToy(1.0f, -8.5f, GetParam().name);
  GameObject& object = toy.Owner();
  // A copy of the floating tween, kept so the test can tell later that this very tween was
  // stopped.
  const Tween floating = toy.sequence;
  ASSERT_TRUE(floating.IsActive());
  Rigidbody& body = *object.GetComponent<Rigidbody>();
  // Frees the body and sets it moving, so that the zero velocity after the hand-over is a real
  // change and not how it began.
  body.SetConstraints(RigidbodyConstraints::None);
  body.SetVelocity(Vec3(0.5f, 0.0f, 0.5f));
  Ring().HitToy(toy);

  GameObject& mouth = *Dolphin().MouthPos;
  Ring().SetDolphinToy(mouth);
  EXPECT_EQ(object.Parent(), &mouth);
  EXPECT_EQ(object.LocalPosition(), Vec3(-0.2f, 0.0f, 0.0f));
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  EXPECT_FALSE(body.Enabled());
  EXPECT_EQ(toy.toystate, 3);
  EXPECT_FALSE(floating.IsActive());
  for (const auto& component : object.Components()) {
    // Matches by base class, so whatever collider shape a template carries must be off.
    if (dynamic_cast<Collider*>(component.get()) != nullptr) {
      EXPECT_FALSE(component->Enabled()) << GetParam().name;
    }
  }
  // It goes where the mouth goes.
  Dolphin().Owner().SetPosition(Dolphin().Owner().Position() + Vec3(1.0f, 0.0f, 0.0f));
  Game().Step();
  // Rotation does not matter to this check: a local offset of 0.2 stays 0.2 from the mouth however
  // the dolphin turns.
  EXPECT_NEAR(glm::distance(object.Position(), mouth.Position()), 0.2f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Toys, Carried, ::testing::Values(CarriedCase{"Ball"}, CarriedCase{"Swim_ring"}),
                         testing_support::LabelName{});

TEST_F(PointTest, GivingTheToyBackFliesItToThePlayerAndRemovesIt) {
  Ring().SetPoint();
  ToyScript& toy = FloatingToy(1.0f, -8.5f);
  // The handle turns false once the object is destroyed, whereas the toy reference must not be
  // used after that.
  const Handle<GameObject> object(&toy.Owner());
  Ring().HitToy(toy);
  Ring().SetDolphinToy(*Dolphin().MouthPos);
  Ring().ReturnToy();
  EXPECT_EQ(Ring().GetPointstate(), 3);
  // Together the two waits bracket the flight: the toy still exists after 0.7 s and is gone by
  // 0.85 s.
  Game().Wait(0.7);
  ASSERT_TRUE(object);
  Game().Wait(0.15);
  EXPECT_FALSE(object);
  EXPECT_EQ(Ring().GetPointstate(), 3);
}

TEST_F(PointTest, TheNextToyTargetAfterAGivenBackToyShowsTheRingAgain) {
  ChooseBall();
  Ring().HitToy(FloatingToy(0.0f, -8.5f));
  // Given back without passing through the mouth first; state 3 follows all the same.
  Ring().ReturnToy();
  ASSERT_EQ(Ring().GetPointstate(), 3);
  ASSERT_FALSE(RingObject().ActiveSelf());
  Game().Press(Game().ScreenPointOf(Vec3(2.0f, kWaterY, -6.0f)));
  Game().Step();
  EXPECT_TRUE(RingObject().ActiveSelf());
  EXPECT_EQ(Ring().GetPointstate(), 1);
  EXPECT_FALSE(HitCollider().Enabled());  // placed anew
  Game().Release();
  Game().Step();
  EXPECT_TRUE(HitCollider().Enabled());  // and armed by the throw
}

}  // namespace
}  // namespace testing
}  // namespace lagoon
