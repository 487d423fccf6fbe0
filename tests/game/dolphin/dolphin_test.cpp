// The dolphin's action state machine: the tricks' timelines, eating, the reset to the home
// pose, the particle and animation-flag helpers and the sound cues, driven through a real
// headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "game/ui/CommandScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;

constexpr double kSettle = 3.0;  // the entrance is over by then
constexpr double kMoveAt = 0.5;  // every trick turns and raises its flag then
constexpr double kFrame = Session::kFrameSeconds;
constexpr double kSlack = 2 * kFrame;  // clear of a step's own frame

const Vec3 kHomePosition{0.0f, 2.5f, -11.55f};
const Vec3 kHomeEuler{0.0f, 180.0f, 0.0f};
// Where ShortParticle sits under the body after a reset or a stop of all effects. Tread water's
// own way back ends at a local height of 0 instead, so the two heights tell a finished move from a
// completed reset.
const Vec3 kShortParticleHome{0.0f, 0.06f, 0.0f};

constexpr const char* kSeFood = "sounds/se_food.wav";
constexpr const char* kSeSwim = "sounds/se_swim.wav";
constexpr const char* kSeSwimEnd = "sounds/se_swim_end.wav";
constexpr const char* kSeSwimJump = "sounds/se_swimjump.wav";

struct Cue {
  std::string clip;
  double at;  // seconds after the action started
};

// Leaves height out, so the radius check also holds for tread water, which rises while it circles:
// (3, 9, 0) and (0, 2, 4) are 5 apart.
float DistanceXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Compares axis by axis without wrapping angles, so a rotation of -180 would fail against 180
// although it is the same heading.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class DolphinTest : public GameTest {
 protected:
  // A game whose dolphin is at rest after its entrance; `muted` launches with sound off.
  void LaunchAtRest(bool muted = false) {
    if (muted) {
      // The mute flag has to be in the store before the launch below, so that the game comes up
      // with sound already off.
      WriteStore([](PrefsStore& s) {
        s.SetInt("save", 1);
        s.SetInt("SoundMuteFlag", 1);
      });
    }
    LaunchAndStart();
    // Command, Controller and the tests' Effect(name)->Play() dereference without a check, so a
    // missing part has to stop the test here. A failed ASSERT leaves just this function, which is
    // why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(Pivot(), nullptr);
    ASSERT_NE(GetScene().FindComponent<CommandScript>(), nullptr);
    ASSERT_NE(Body().GetComponent<Animator>(), nullptr);
    for (const char* name : {"LongParticle", "ShortParticle", "DiveParticle"}) ASSERT_NE(Effect(name), nullptr) << name;
    Game().Wait(kSettle);
  }

  GameObject& Body() { return Dolphin().Owner(); }
  GameObject* Pivot() { return GetScene().FindByName("SwimCenter0"); }
  CommandScript& Command() { return *GetScene().FindComponent<CommandScript>(); }
  Animator& Controller() { return *Body().GetComponent<Animator>(); }
  // Null both when the body has no such child and when the child has no particle system.
  ParticleSystem* Effect(const char* name) {
    GameObject* object = Body().FindChild(name);
    return object != nullptr ? object->GetComponent<ParticleSystem>() : nullptr;
  }

  // [Clock] times are counted from the last Begin.
  void Begin(ACTION action) {
    // Taken before the action, since an action can play a sound inside the call itself: the food
    // sound is expected at 0.0.
    start_ = GetScene().Clock().Time();
    Dolphin().SetActionMove(action);
  }
  double At() { return GetScene().Clock().Time() - start_; }
  // Steps whole frames and stops on the first one at or after the wanted time; the small margin
  // keeps rounding in the summed frame times from costing an extra frame. A time already passed
  // makes no step, so times must be asked for in rising order.
  void RunTo(double at) {
    while (At() < at - 1e-6) Game().Step();
  }

  // [Observations] short texts, so a failure shows what was there instead.
  std::string RaisedFlags() {
    // Names are joined in the controller's own order. Comparing the whole text with one name also
    // proves that no second flag is up.
    std::string raised;
    for (const Animator::Parameter& p : Controller().Parameters()) {
      if (p.value) raised += (raised.empty() ? "" : ",") + p.name;
    }
    return raised;
  }
  std::string Playing() {
    // The order is Long, Short, Dive whichever started first, so expected texts must use it. A
    // missing effect gives a text such as "no DiveParticle", which fails the comparison instead of
    // passing as stopped.
    std::string playing;
    for (const char* name : {"Long", "Short", "Dive"}) {
      ParticleSystem* effect = Effect((std::string(name) + "Particle").c_str());
      if (effect == nullptr) return std::string("no ") + name + "Particle";
      if (!effect->IsPlaying()) continue;
      if (!playing.empty()) playing += ",";
      playing += name;
    }
    return playing;
  }
  // Clips the dolphin's own source played since the last Begin.
  std::vector<Cue> DolphinSounds() {
    std::vector<Cue> heard;
    for (const NullAudioBackend::Played& p : Game().Audio().History()) {
      // The source may be the bare name or a path ending in it, so cues count both at the root and
      // while the dolphin hangs under the pivot.
      const bool dolphin = p.source == "Dolphin" || p.source.ends_with("/Dolphin");
      // The history covers the whole game, so cues from before Begin are dropped. The margin keeps
      // a sound played at the very instant of Begin.
      if (dolphin && p.time >= start_ - 1e-9) heard.push_back({p.clip, p.time - start_});
    }
    return heard;
  }
  void ExpectSounds(const std::vector<Cue>& expected) {
    const std::vector<Cue> heard = DolphinSounds();
    // Has to be an ASSERT: the loop indexes both lists by the same counter and would run past the
    // shorter one.
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].clip, expected[i].clip) << i;
      // A timed sound can only play on a frame, so it may be off its nominal time by up to one
      // frame.
      EXPECT_NEAR(heard[i].at, expected[i].at, kFrame + 1e-6) << heard[i].clip;
    }
  }

  // Local values are enough for the home pose because the parent must be gone as well. Particles
  // are left out on purpose: a reset stops them one step later, so callers check them after
  // another Step.
  void ExpectAtRest() {
    EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
    EXPECT_EQ(Body().Parent(), nullptr);
    ExpectNear(Body().LocalPosition(), kHomePosition, "position");
    ExpectNear(Body().LocalEuler(), kHomeEuler, "rotation");
    ExpectNear(Body().LocalScale(), Vec3(1.0f), "scale");
    EXPECT_EQ(RaisedFlags(), "");
    EXPECT_TRUE(Command().GetCommandState());
  }

  // Clock time that At, RunTo and DolphinSounds count from. Begin sets it; a test that calls
  // another method directly has to set it itself.
  double start_ = 0.0;
};

// [The six tricks] ---------------------------------------------------------------------

struct TrickCase {
  const char* name;
  ACTION action;
  const char* flag;
  bool circles;        // rides SwimCenter0 round; otherwise spins on the spot
  const char* effect;  // the particle effect from 0.5 s
  // Seconds from the call to the return home. The motion starts at 0.5 s, so 3.5, 4.5 and 5.5 mean
  // moves of 3, 4 and 5 seconds.
  double reset_at;
  std::vector<Cue> sounds;  // with sound on
};

// In the circling rows the end sound comes 1.5 s before the reset, for example 2.0 and 3.5. The
// spin has no end sound and repeats the swim sound instead.
const TrickCase kTricks[] = {
    {"SwimType0", ACTION::SWIM_TYPE0, "isHighspeedSwimming", true, "Long", 3.5, {{kSeSwim, 0.2}, {kSeSwimEnd, 2.0}}},
    {"SwimType1", ACTION::SWIM_TYPE1, "isSupineSwimming", true, "Long", 3.5, {{kSeSwim, 0.2}, {kSeSwimEnd, 2.0}}},
    {"RotateType0", ACTION::ROTATE_TYPE0, "isRotate", false, "Short", 3.5,
     {{kSeSwim, 0.2}, {kSeSwim, 1.0}, {kSeSwim, 1.7}}},
    {"JumpType0", ACTION::JUMP_TYPE0, "isJump", true, "Long", 4.5, {{kSeSwim, 0.2}, {kSeSwimEnd, 3.0}}},
    {"SwimType2", ACTION::SWIM_TYPE2, "isTreadWater", true, "Short", 4.5, {{kSeSwim, 0.2}, {kSeSwimEnd, 3.0}}},
    {"JumpType1", ACTION::JUMP_TYPE1, "isHiJump", true, "Long", 5.5,
     {{kSeSwim, 0.2}, {kSeSwimJump, 3.1}, {kSeSwimEnd, 4.0}}},
};

class TrickTimeline : public DolphinTest, public ::testing::WithParamInterface<TrickCase> {};

TEST_P(TrickTimeline, RunsItsStepsAndEndsAtHome) {
  const TrickCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  Command().ButtonState(false);  // as the whistle command leaves it
  const Vec3 home = Body().Position();

  Begin(c.action);
  EXPECT_EQ(Dolphin().GetDolphinState(), c.action);
  EXPECT_EQ(Playing(), "");
  // The parent changes inside the call, half a second before anything moves. This is why the
  // radius can be measured now and compared later.
  ASSERT_EQ(Body().Parent(), c.circles ? Pivot() : nullptr);
  const float radius = DistanceXZ(Body().Position(), Pivot()->Position());
  ExpectNear(Body().Position(), home, "attaching keeps the world pose");

  // Looking just before and then at 0.5 s pins the start from both sides; a flag raised too early
  // would pass the second check alone.
  RunTo(kMoveAt - kSlack);
  EXPECT_EQ(RaisedFlags(), "");
  EXPECT_EQ(Playing(), "");
  RunTo(kMoveAt);
  EXPECT_EQ(RaisedFlags(), c.flag);
  EXPECT_EQ(Playing(), c.effect);

  // Half way through the move: 2.0 s for a 3.5 s trick, 3.0 s for the high jump. The effects are
  // not checked here, since the high jump has none playing at 3.0 s.
  RunTo((kMoveAt + c.reset_at) / 2);
  EXPECT_EQ(Dolphin().GetDolphinState(), c.action);
  EXPECT_EQ(RaisedFlags(), c.flag);
  if (c.circles) {
    EXPECT_EQ(Body().Parent(), Pivot());
    // An unchanged radius together with a clear distance from home shows a ride round the pivot,
    // not a dolphin that drifted off or stood still.
    EXPECT_NEAR(DistanceXZ(Body().Position(), Pivot()->Position()), radius, 1e-3f);
    EXPECT_GT(DistanceXZ(Body().Position(), home), 1.0f);
  } else {
    ExpectNear(Body().Position(), home, "the spin stays on the spot");
    EXPECT_GT(std::abs(Body().Euler().y - kHomeEuler.y), 5.0f);
  }

  RunTo(c.reset_at - kSlack);
  EXPECT_EQ(Dolphin().GetDolphinState(), c.action);
  // The buttons stay off right up to the reset, which is what turns them on again.
  EXPECT_FALSE(Command().GetCommandState());
  RunTo(c.reset_at);
  ExpectAtRest();
  Game().Step();  // the reset stops the effects in a zero-delay step
  EXPECT_EQ(Playing(), "");
  ExpectNear(Body().FindChild("ShortParticle")->LocalPosition(), kShortParticleHome, "ShortParticle");

  Game().Wait(0.5);  // nothing of the trick moves the dolphin after its reset
  ExpectAtRest();
  // Checked after the extra half second, so a sound that came late or twice would change the
  // count.
  ExpectSounds(c.sounds);
}

// Muting must take away the sounds and nothing else: the trick still has to end in the same rest
// pose at the same time.
TEST_P(TrickTimeline, IsSilentWhenSoundIsOff) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest(/*muted=*/true));
  Begin(GetParam().action);
  RunTo(GetParam().reset_at + kSlack);
  ExpectAtRest();
  ExpectSounds({});
}

INSTANTIATE_TEST_SUITE_P(Tricks, TrickTimeline, ::testing::ValuesIn(kTricks),
                         testing_support::LabelName());

TEST_F(DolphinTest, CirclesAgainOnTheNextTrick) {
  // The pivot ends a trick one whole turn on; the next trick must still take it round.
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  for (int round = 0; round < 2; ++round) {
    // Begin restarts the count, so both rounds use the same times although the game clock runs on.
    Begin(ACTION::SWIM_TYPE0);
    RunTo(2.0);
    EXPECT_GT(DistanceXZ(Body().Position(), kHomePosition), 1.0f) << round;
    RunTo(3.5 + kSlack);
    ExpectAtRest();
  }
}

// [Sound switched during a trick] ------------------------------------------------------

struct MuteSwitchCase {
  const char* name;
  bool muted_at_call;
  double switch_at;
  // 0 turns sound on and 1 mutes it, the same values as in the store.
  int32_t switch_to;  // SoundMuteFlag from then on
  std::vector<std::string> heard;
};

class MuteSwitch : public DolphinTest, public ::testing::WithParamInterface<MuteSwitchCase> {};

// The start sound at 0.2 s follows the flag at that moment, while the end sound at 2.0 s was
// settled before the switch. Launched muted and switched on at 0.1 s, the trick therefore plays
// the start sound alone; muted at 0.1 s, the end sound alone; muted at 1.0 s, both.
TEST_P(MuteSwitch, StartSoundAsksWhenItPlaysEndSoundWhenScheduled) {
  const MuteSwitchCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest(c.muted_at_call));
  Begin(ACTION::SWIM_TYPE0);
  RunTo(c.switch_at);
  Manager().PushSoundButton(c.switch_to);
  RunTo(3.5 + kSlack);
  std::vector<std::string> heard;
  for (const Cue& cue : DolphinSounds()) heard.push_back(cue.clip);
  EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    SwimType0, MuteSwitch,
    ::testing::Values(MuteSwitchCase{"SwitchedOnBeforeTheStartSound", true, 0.1, 0, {kSeSwim}},
                      MuteSwitchCase{"MutedBeforeTheStartSound", false, 0.1, 1, {kSeSwimEnd}},
                      MuteSwitchCase{"MutedBeforeTheEndSound", false, 1.0, 1, {kSeSwim, kSeSwimEnd}}),
    testing_support::LabelName());

// [Tread water and the high jump] ------------------------------------------------------

TEST_F(DolphinTest, TreadWaterRisesOneUnitAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  Begin(ACTION::SWIM_TYPE2);
  float peak = 0.0f;
  double peak_at = 0.0;
  // Starts above any height the splash should reach, so the first frame already replaces it.
  float splash_low = 1.0f;
  // Every frame is looked at, because the highest and lowest points fall between the fixed times
  // other tests use.
  while (At() < 4.5 - 1e-6) {
    Game().Step();
    const float y = Body().Position().y;
    // The circling begins at 0.5 s but the rise only after 1.0 s, so the height has to stay at
    // home until then.
    if (At() <= 1.0 + 1e-6) {
      EXPECT_NEAR(y, 2.5f, 1e-4f) << At();
    }
    if (y > peak) {
      peak = y;
      peak_at = At();
    }
    // The splash hangs under the body, so it must sink in local space to make up for the body's
    // rise.
    splash_low = std::min(splash_low, Body().FindChild("ShortParticle")->LocalPosition().y);
  }
  // The way down starts at 3.5 s and takes over from the way up, which is almost there.
  EXPECT_GT(peak, 3.3f);
  // Home height plus one unit, 2.5 + 1.0, is the ceiling; the way down cuts in just before it is
  // reached.
  EXPECT_LE(peak, 3.5f + 1e-4f);
  EXPECT_NEAR(peak_at, 3.5, kSlack);
  EXPECT_LT(splash_low, -0.7f);
  EXPECT_GE(splash_low, -1.0f - 1e-4f);
  EXPECT_NEAR(Body().Position().y, 2.5f, 1e-3f);
  // Still the end of the move and not the home height of 0.06: the reset has run on this frame,
  // but its zero-delay step has not.
  EXPECT_NEAR(Body().FindChild("ShortParticle")->LocalPosition().y, 0.0f, 1e-2f);
}

TEST_F(DolphinTest, HighJumpDivesBetweenItsLongEffects) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  Begin(ACTION::JUMP_TYPE1);
  // Looks shortly before and after each change, in rising order as RunTo needs. JumpSE1 is the
  // jump sound at 3.1 s, which gives 3.3 s for the dive effect and 3.5 s for the second long one.
  const std::pair<double, const char*> timeline[] = {
      {kMoveAt + kSlack, "Long"},
      {2.4 - kSlack, "Long"},
      {2.4 + kSlack, ""},  // JumpSE0
      {3.3 - kSlack, ""},
      {3.3 + kSlack, "Dive"},  // JumpSE1 + 0.2 s
      {3.5 - kSlack, "Dive"},
      {3.5 + kSlack, "Long"},  // JumpSE1 + 0.4 s
      {5.5 - kSlack, "Long"},
  };
  for (const auto& [at, playing] : timeline) {
    RunTo(at);
    EXPECT_EQ(Playing(), playing) << "at " << at;
  }
}

// [Eating, doing nothing, overlapping actions] -----------------------------------------

TEST_F(DolphinTest, EatLastsUntilTheNextAction) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  Begin(ACTION::EAT);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::EAT);
  // Unlike the tricks, eating raises its flag inside the call, with no half-second wait.
  EXPECT_EQ(RaisedFlags(), "isEating");
  // Longer than the latest trick reset at 5.5 s, so a reset scheduled by eating would have shown
  // by now.
  Game().Wait(10.0);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::EAT);
  EXPECT_EQ(RaisedFlags(), "isEating");
  EXPECT_EQ(Body().Parent(), nullptr);
  ExpectNear(Body().Position(), kHomePosition, "eating does not move");
  ExpectSounds({{kSeFood, 0.0}});

  Dolphin().SetActionMove(ACTION::IDLE);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
}

TEST_F(DolphinTest, EatIsSilentWhenSoundIsOff) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest(/*muted=*/true));
  Begin(ACTION::EAT);
  EXPECT_EQ(RaisedFlags(), "isEating");
  ExpectSounds({});
}

TEST_F(DolphinTest, StrokeStartAndUnknownValuesChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  // Eating gives a state and a flag that differ from rest, so a value that wrongly cleared either
  // would be noticed.
  Begin(ACTION::EAT);
  // Equal counts afterwards show that the ignored values did not queue a timer or tween that would
  // act later.
  const size_t timers = GetScene().System<Scheduler>().ActiveCount();
  const size_t tweens = GetScene().System<TweenSystem>().ActiveCount();
  for (int32_t value : {static_cast<int32_t>(ACTION::TOUCH_STROKE), static_cast<int32_t>(ACTION::START), 11, -1}) {
    // Going through the call by name lets plain numbers in as text, including 11 and -1.
    const std::vector<std::string> args{std::to_string(value)};
    EXPECT_EQ(Game().Call("DolphinScript", "SetActionMove", args), "");
    EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::EAT) << value;
    EXPECT_EQ(RaisedFlags(), "isEating") << value;
    EXPECT_EQ(GetScene().System<Scheduler>().ActiveCount(), timers) << value;
    EXPECT_EQ(GetScene().System<TweenSystem>().ActiveCount(), tweens) << value;
  }
  Game().Wait(6.0);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::EAT);
  ExpectSounds({{kSeFood, 0.0}});
}

TEST_F(DolphinTest, LaterActionsLeaveEarlierStepsPending) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  Begin(ACTION::SWIM_TYPE0);
  RunTo(1.0);
  // Idle only clears the state and the flags; the dolphin keeps circling.
  Dolphin().SetActionMove(ACTION::IDLE);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
  EXPECT_EQ(RaisedFlags(), "");
  EXPECT_EQ(Body().Parent(), Pivot());
  const Vec3 before = Body().Position();
  RunTo(3.0);
  EXPECT_GT(DistanceXZ(Body().Position(), before), 0.1f);
  // The first trick's reset ends the later action early.
  Dolphin().SetActionMove(ACTION::EAT);
  // The later actions were called without Begin, so times still count from the swim: eating began
  // at 3.0 s and is cut off after half a second.
  RunTo(3.5);
  ExpectAtRest();
  // The end sound at 2.0 s plays although idle was set at 1.0 s, since idle cancels no pending
  // step.
  ExpectSounds({{kSeSwim, 0.2}, {kSeSwimEnd, 2.0}, {kSeFood, 3.0}});
}

// [Reset and the effect helpers] -------------------------------------------------------

TEST_F(DolphinTest, ReSetActionPutsTheDolphinHomeAtRest) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  // A moved and turned parent makes local and world pose differ, so the reset must detach the
  // dolphin as well as set its pose.
  GameObject& holder = GetScene().CreateObject("Holder");
  holder.SetPosition(Vec3(5.0f, 1.0f, 2.0f));
  holder.SetLocalEuler(Vec3(0.0f, 45.0f, 0.0f));
  Body().SetParent(&holder, true);
  Body().SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
  Body().SetLocalEuler(Vec3(10.0f, 20.0f, 30.0f));
  Body().SetLocalScale(Vec3(2.0f));
  // Written directly, so no timed step of a trick is pending and whatever changes below comes from
  // the reset.
  Dolphin().dolphin_state = ACTION::TOUCH_STROKE;
  Dolphin().SetAnimatorString("isTouch");
  for (const char* name : {"LongParticle", "ShortParticle", "DiveParticle"}) Effect(name)->Play();
  Body().FindChild("ShortParticle")->SetLocalPosition(Vec3(0.0f, -1.0f, 0.0f));
  Command().ButtonState(false);

  Dolphin().ReSetAction();
  ExpectAtRest();
  ExpectNear(Body().Position(), kHomePosition, "world position");
  EXPECT_EQ(Playing(), "Long,Short,Dive");  // until the zero-delay step runs
  Game().Step();
  EXPECT_EQ(Playing(), "");
  ExpectNear(Body().FindChild("ShortParticle")->LocalPosition(), kShortParticleHome, "ShortParticle");
}

struct ParticleCase {
  bool flag;
  int32_t type;
  float delay;
  const char* right_away;  // effects playing just after the call (all three were)
  const char* later;       // and once `delay` has passed
  bool short_home;         // ShortParticle back at its home position
};

class SetParticleCases : public DolphinTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(SetParticleCases, StopsNowAndActsAtTheDelay) {
  const ParticleCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  // With all three playing and ShortParticle moved off its home, the table can tell an effect that
  // was stopped from one left alone.
  for (const char* name : {"LongParticle", "ShortParticle", "DiveParticle"}) Effect(name)->Play();
  const Vec3 moved{0.0f, -0.5f, 0.0f};
  Body().FindChild("ShortParticle")->SetLocalPosition(moved);

  start_ = GetScene().Clock().Time();
  Dolphin().SetParticle(c.flag, c.type, c.delay);
  EXPECT_EQ(Playing(), c.right_away);
  if (c.delay > 0.0f) {
    RunTo(c.delay - kSlack);
    EXPECT_EQ(Playing(), c.right_away);
  }
  // A zero delay still acts in the next step, not in the call, so at least one frame has to run.
  RunTo(std::max<double>(c.delay, kFrame));
  EXPECT_EQ(Playing(), c.later);
  ExpectNear(Body().FindChild("ShortParticle")->LocalPosition(), c.short_home ? kShortParticleHome : moved,
             "ShortParticle");
}

const char* const kAll = "Long,Short,Dive";

// Starting an effect stops all three at once and plays the chosen one at the delay. Stopping one
// leaves everything playing until the delay, then ends just that one. Type -1 stops all at the
// delay whatever the flag, and alone sends ShortParticle home. Type 3 starts nothing, yet with the
// start flag it still stops the others.
INSTANTIATE_TEST_SUITE_P(
    Table, SetParticleCases,
    ::testing::Values(ParticleCase{true, 1, 0.5f, "", "Short", false}, ParticleCase{true, 0, 0.0f, "", "Long", false},
                      ParticleCase{true, 2, 0.3f, "", "Dive", false},
                      ParticleCase{false, 0, 0.3f, kAll, "Short,Dive", false},
                      ParticleCase{false, 2, 0.0f, kAll, "Long,Short", false},
                      ParticleCase{true, -1, 0.3f, kAll, "", true}, ParticleCase{false, -1, 0.0f, kAll, "", true},
                      ParticleCase{true, 3, 0.0f, "", "", false}, ParticleCase{false, 3, 0.0f, kAll, kAll, false}),
    [](const ::testing::TestParamInfo<ParticleCase>& row) {
      const ParticleCase& c = row.param;
      // Test names allow no minus sign or decimal point, so -1 becomes All and the delay whole
      // milliseconds, as in StartType1After500ms.
      return std::string(c.flag ? "Start" : "Stop") + (c.type < 0 ? "All" : "Type" + std::to_string(c.type)) +
             "After" + std::to_string(static_cast<int>(std::lround(c.delay * 1000))) + "ms";
    });

struct FlagCase {
  const char* value;
  const char* raised;
};

class AnimatorString : public DolphinTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(AnimatorString, ClearsEveryFlagThenRaisesOne) {
  ASSERT_NO_FATAL_FAILURE(LaunchAtRest());
  // Two flags are up beforehand, so clearing only one would show. The isReturnToy row also proves
  // that a flag already up ends up raised again.
  Controller().SetBool("isEating", true);
  Controller().SetBool("isReturnToy", true);
  EXPECT_EQ(Game().Call("DolphinScript", "SetAnimatorString", std::vector<std::string>{GetParam().value}), "");
  EXPECT_EQ(RaisedFlags(), GetParam().raised);
}

// Idle and an unknown name raise nothing but still clear the rest.
INSTANTIATE_TEST_SUITE_P(Table, AnimatorString,
                         ::testing::Values(FlagCase{"Idle", ""}, FlagCase{"isJump", "isJump"},
                                           FlagCase{"isPassCollection", "isPassCollection"},
                                           FlagCase{"isReturnToy", "isReturnToy"}, FlagCase{"noSuchFlag", ""}),
                         [](const ::testing::TestParamInfo<FlagCase>& row) {
                           return testing_support::CaseIdentifier(row.param.value);
                         });

}  // namespace
}  // namespace lagoon::testing
