// The dolphin's toy fetch: its four timed steps from the dive to the throw back, the reset
// at 2.5 s, a toy that vanishes before the dolphin gets there, the straight-ahead case, and
// the camera that holds still meanwhile, driven through a real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "game/ui/CommandScript.h"
#include "game/ui/TutorialScript.h"
#include "tests/game/water/ring_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;

constexpr double kFrame = Session::kFrameSeconds;
const Vec3 kHome(0.0f, 2.5f, -11.55f);
const Vec3 kHomeEuler(0.0f, 180.0f, 0.0f);
const Vec3 kDive(0.0f, -1.0f, -15.0f);
constexpr const char* kSeThrow = "sounds/se_throw.wav";

// What one frame of the fetch left behind.
struct Sample {
  double at;  // seconds since the hit
  Vec3 dolphin;
  Vec3 forward;
  ACTION state;
  bool toy_alive;
  bool toy_in_mouth;
  Vec3 toy;  // where the toy is, (0, 0, 0) once it is gone
  bool buttons_on;
  std::string flags;  // raised animator flags
  Quat camera;
};

class ToyFetchTest : public RingTest {
 protected:
  GameObject& Body() { return Dolphin().Owner(); }

  // A toy floating at `at` goes through the shown ring; times count from this call.
  ToyScript& Hit(Vec3 at) {
    toy_ = &FloatingToy(at.x, at.z);
    toy_object_ = Handle<GameObject>(&toy_->Owner());
    Ring().SetPoint();
    start_ = GetScene().Clock().Time();
    Ring().HitToy(*toy_);
    return *toy_;
  }
  double At() { return GetScene().Clock().Time() - start_; }
  Sample Take() {
    std::string flags;
    for (const Animator::Parameter& p : Body().GetComponent<Animator>()->Parameters()) {
      if (p.value) flags += (flags.empty() ? "" : ",") + p.name;
    }
    GameObject* toy = toy_object_.Get();
    return Sample{At(),
                  Body().Position(),
                  Body().Forward(),
                  Dolphin().GetDolphinState(),
                  toy != nullptr,
                  toy != nullptr && toy->Parent() == Dolphin().MouthPos.Get(),
                  toy != nullptr ? toy->Position() : Vec3(0.0f),
                  GetScene().FindComponent<CommandScript>()->GetCommandState(),
                  flags,
                  GetScene().FindByName("Main Camera")->Rotation()};
  }
  // Every frame until `until` seconds after the hit.
  std::vector<Sample> Run(double until) {
    std::vector<Sample> trace;
    while (At() < until - 1e-9) {
      Game().Step();
      trace.push_back(Take());
    }
    return trace;
  }
  // The first frame from which `holds` is true; infinity if never.
  template <class F>
  static double FirstTime(const std::vector<Sample>& trace, F holds) {
    for (const Sample& s : trace) {
      if (holds(s)) return s.at;
    }
    return std::numeric_limits<double>::infinity();
  }
  // How close the dolphin ever came to `point`.
  static float Closest(const std::vector<Sample>& trace, Vec3 point) {
    float best = std::numeric_limits<float>::infinity();
    for (const Sample& s : trace) best = std::min(best, glm::distance(s.dolphin, point));
    return best;
  }
  std::vector<NullAudioBackend::Played> Played(const std::string& clip) {
    std::vector<NullAudioBackend::Played> out;
    for (const auto& played : Game().Audio().History()) {
      if (played.clip == clip && played.time >= start_ - 1e-9) out.push_back(played);
    }
    return out;
  }

  ToyScript* toy_ = nullptr;
  Handle<GameObject> toy_object_;
  double start_ = 0.0;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(ToyFetchTest, DivesComesFromBehindTakesTheToyAndThrowsItBackAtTwoAndAHalfSeconds) {
  const Vec3 toy_at(1.5f, kWaterY, -8.5f);
  Hit(toy_at);
  const Sample now = Take();
  EXPECT_EQ(now.state, ACTION::TOY);
  EXPECT_FALSE(now.buttons_on);
  EXPECT_EQ(now.flags, "isSwimming");

  const std::vector<Sample> trace = Run(3.5);
  // Three units past the toy on the line from home, deep; then the toy as it was at 1.5 s.
  const Vec3 away = glm::normalize(Vec3(toy_at.x - kHome.x, 0.0f, toy_at.z - kHome.z));
  const Vec3 behind(toy_at.x + 3.0f * away.x, -1.0f, toy_at.z + 3.0f * away.z);
  EXPECT_LT(Closest(trace, kDive), 1e-3f);
  EXPECT_LT(Closest(trace, behind), 1e-3f);
  const auto second_leg = std::find_if(trace.begin(), trace.end(), [](const Sample& s) { return s.at >= 1.5 - 1e-9; });
  ASSERT_NE(second_leg, trace.end());
  EXPECT_LT(Closest(trace, second_leg->toy), 0.01f);  // the toy bobs a hair meanwhile

  // Each leg faces where it goes, from the moment it starts.
  const auto first_leg = std::find_if(trace.begin(), trace.end(), [](const Sample& s) { return s.at >= 1.0 - 1e-9; });
  ASSERT_NE(first_leg, trace.end());
  EXPECT_GT(glm::dot(first_leg->forward, glm::normalize(behind - first_leg->dolphin)), 0.999f);

  // The toy goes into the mouth at 2.0 s and is thrown back at 2.5 s, when the dolphin is
  // reset while it still glides home.
  EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return s.toy_in_mouth; }), 2.0, kFrame + 1e-6);
  const double reset = FirstTime(trace, [](const Sample& s) { return s.state == ACTION::IDLE; });
  EXPECT_NEAR(reset, 2.5, kFrame + 1e-6);
  for (const Sample& s : trace) {
    if (s.at < reset) {
      EXPECT_FALSE(s.buttons_on) << s.at;
    } else {
      EXPECT_TRUE(s.buttons_on) << s.at;
      EXPECT_EQ(s.flags, "") << s.at;
    }
  }
  const auto at_reset = std::find_if(trace.begin(), trace.end(), [&](const Sample& s) { return s.at >= reset; });
  EXPECT_GT(glm::distance(at_reset->dolphin, kHome), 0.05f);  // not home yet
  EXPECT_TRUE(at_reset->toy_alive);

  const auto thrown = Played(kSeThrow);
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_NEAR(thrown[0].time - start_, 2.5, kFrame + 1e-6);
  EXPECT_EQ(GetScene().FindComponent<TutorialScript>()->TutorialStep, 6);
  EXPECT_EQ(Ring().GetPointstate(), 3);

  // Home at 3.0 s, the toy gone at the end of its 0.8 s flight.
  ExpectNear(Body().Position(), kHome, 1e-4f, "home");
  ExpectNear(Body().Euler(), kHomeEuler, 1e-3f, "facing the player");
  EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return !s.toy_alive; }), 3.3, 2 * kFrame + 1e-6);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
}

TEST_F(ToyFetchTest, TheCameraHoldsStillWhileTheDolphinFetches) {
  Hit(Vec3(-1.0f, kWaterY, -8.0f));
  const Quat held = Take().camera;
  const std::vector<Sample> trace = Run(3.0);
  for (const Sample& s : trace) {
    if (s.state == ACTION::TOY) {
      EXPECT_EQ(s.camera, held) << s.at;
    }
  }
  GameObject& camera = *GetScene().FindByName("Main Camera");
  EXPECT_GT(glm::dot(camera.Forward(), glm::normalize(Body().Position() - camera.Position())), 0.9999f);
}

TEST_F(ToyFetchTest, AToyWashedAwayBeforeOneSecondLeavesTheDolphinWaitingDeepThenHome) {
  ToyScript& toy = Hit(Vec3(1.5f, kWaterY, -8.5f));
  std::vector<Sample> trace = Run(0.5);
  GetScene().Destroy(toy.Owner());
  const std::vector<Sample> rest = Run(3.5);
  trace.insert(trace.end(), rest.begin(), rest.end());
  for (const Sample& s : trace) {
    if (s.at >= 1.0 + kFrame && s.at <= 2.0) ExpectNear(s.dolphin, kDive, 1e-4f, "waits deep");
  }
  EXPECT_NEAR(FirstTime(trace, [](const Sample& s) { return s.state == ACTION::IDLE; }), 2.5, kFrame + 1e-6);
  EXPECT_EQ(Ring().GetPointstate(), 3);  // the fetch is over: the next toy throw shows the ring
  EXPECT_TRUE(Played(kSeThrow).empty()) << "nothing was thrown back";
  ExpectNear(Body().Position(), kHome, 1e-4f, "home");
  EXPECT_TRUE(trace.back().buttons_on);
}

struct StraightCase {
  const char* name;
  Vec3 toy;
  Vec3 behind;  // where the first leg ends
};

class FirstLeg : public ToyFetchTest, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(FirstLeg, EndsThreeUnitsPastTheToyOrRightBelowItWithNoDirection) {
  Hit(GetParam().toy);
  const std::vector<Sample> trace = Run(1.6);
  EXPECT_LT(Closest(trace, GetParam().behind), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstLeg,
    ::testing::Values(StraightCase{"straight above home", Vec3(0.0f, kWaterY, -11.55f), Vec3(0.0f, -1.0f, -11.55f)},
                      StraightCase{"to the side", Vec3(2.0f, kWaterY, -11.55f), Vec3(5.0f, -1.0f, -11.55f)},
                      StraightCase{"straight ahead", Vec3(0.0f, kWaterY, -8.55f), Vec3(0.0f, -1.0f, -5.55f)}),
    testing_support::LabelName{});

TEST_F(ToyFetchTest, AnotherFetchWhileOneRunsReplacesTheSequenceAndBothPlayOut) {
  Hit(Vec3(1.0f, kWaterY, -8.5f));
  const Tween first = Dolphin().sequence;
  Run(0.5);
  Dolphin().SetActionMove(ACTION::TOY);
  EXPECT_TRUE(first.IsActive());
  EXPECT_NE(Dolphin().sequence.Id(), first.Id());
  Run(3.2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(Dolphin().sequence.IsActive());
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
}

}  // namespace
}  // namespace lagoon::testing
