// The dolphin's look: blending poses, how a pose maps onto the mesh's generic deformation,
// and DolphinLook easing the body into the pose its Animator flag asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinPose.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

DolphinPose EveryFieldSet() {
  DolphinPose pose;
  pose.tail_amplitude = 0.2f;
  pose.tail_speed = 2.0f;
  pose.roll = 180.0f;
  pose.pitch = -40.0f;
  pose.bend = 10.0f;
  pose.mouth_open = 1.0f;
  pose.bob = 0.1f;
  pose.rise = 0.2f;
  return pose;
}

TEST(DolphinPoseTest, BlendGoesFromOnePoseToTheOther) {
  const DolphinPose a;
  const DolphinPose b = EveryFieldSet();
  const DolphinPose start = BlendPose(a, b, 0.0f), end = BlendPose(a, b, 1.0f), half = BlendPose(a, b, 0.5f);
  const float DolphinPose::*fields[] = {&DolphinPose::tail_amplitude, &DolphinPose::tail_speed, &DolphinPose::roll,
                                        &DolphinPose::pitch,          &DolphinPose::bend,       &DolphinPose::mouth_open,
                                        &DolphinPose::bob,            &DolphinPose::rise};
  for (auto field : fields) {
    EXPECT_FLOAT_EQ(start.*field, a.*field);
    EXPECT_FLOAT_EQ(end.*field, b.*field);
    EXPECT_FLOAT_EQ(half.*field, 0.5f * (a.*field + b.*field));
  }
}

TEST(DolphinPoseTest, TheTailBeatsAsTheWaveAndTheJawIsTheHinge) {
  const DolphinPose pose = EveryFieldSet();
  const MeshDeform deform = ToMeshDeform(pose);
  EXPECT_EQ(deform.wave_amplitude, pose.tail_amplitude);
  EXPECT_EQ(deform.wave_speed, pose.tail_speed);
  EXPECT_EQ(deform.hinge_open, pose.mouth_open);
  EXPECT_EQ(deform.roll, pose.roll);
  EXPECT_EQ(deform.pitch, pose.pitch);
  EXPECT_EQ(deform.bend, pose.bend);
  EXPECT_EQ(deform.bob, pose.bob + pose.rise);  // the lift rides on the bob
}

TEST(DolphinPoseTest, AnOpenMouthDropsTheLowerJawAndLeavesTheSnout) {
  DolphinPose open;
  open.mouth_open = 1.0f;
  constexpr float kBack = -1.38f, kFront = 1.22f;  // the dolphin's flukes and snout tip
  const Vec3 jaw(0.0f, -0.1f, 1.1f), snout(0.0f, 0.1f, 1.1f);
  EXPECT_LT(DeformPoint(ToMeshDeform(open), jaw, kBack, kFront, 0.0f).y, jaw.y - 0.02f);
  const Vec3 still = DeformPoint(ToMeshDeform(open), snout, kBack, kFront, 0.0f);
  EXPECT_NEAR(still.y, snout.y, 1e-5f);
  EXPECT_NEAR(still.z, snout.z, 1e-5f);
}

class DolphinLookTest : public GameTest {
 protected:
  MeshRenderer& Body() { return *Dolphin().Owner().GetComponent<MeshRenderer>(); }
  // Raises one Animator flag and lets the pose settle.
  void Hold(const char* flag) {
    ASSERT_EQ(Game().Call("DolphinScript", "SetAnimatorString", std::vector<std::string>{flag}), "");
    Game().Wait(3.0);
  }
};

TEST_F(DolphinLookTest, EatingOpensTheMouthAndSupineSwimmingRollsTheBodyOnceRound) {
  LaunchAndStart();
  Game().Wait(2.5);  // past the dolphin's entrance, whose end lowers every flag
  ASSERT_NE(Dolphin().Owner().GetComponent<MeshRenderer>(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Hold("isEating"));
  EXPECT_NEAR(Body().deform.hinge_open, 1.0f, 1e-3f);
  EXPECT_NEAR(Body().deform.wave_amplitude, 0.06f, 1e-3f);
  EXPECT_NEAR(Body().deform.wave_speed, 0.8f, 1e-3f);
  EXPECT_NEAR(Body().deform.pitch, 16.0f, 1e-2f);  // head up to meet the fish
  EXPECT_GT(Body().deform.bob, 0.12f - 0.03f - 1e-3f);  // lifted, whatever the bob does

  // The roll turns the body once about its length: belly up halfway through.
  ASSERT_EQ(Game().Call("DolphinScript", "SetAnimatorString", std::vector<std::string>{"isSupineSwimming"}), "");
  Game().Wait(1.45);
  EXPECT_NEAR(Body().deform.hinge_open, 0.0f, 0.05f);
  EXPECT_NEAR(Body().deform.roll, 180.0f, 5.0f);
  Game().Wait(1.55);
  EXPECT_NEAR(Body().deform.hinge_open, 0.0f, 1e-3f);
  EXPECT_NEAR(Body().deform.roll, 360.0f, 0.1f);
  EXPECT_NEAR(Body().deform.bob, 0.0f, 1e-3f);
}

TEST_F(DolphinLookTest, TheMouthEasesOpenInsteadOfSnapping) {
  LaunchAndStart();
  ASSERT_EQ(Game().Call("DolphinScript", "SetAnimatorString", std::vector<std::string>{"isEating"}), "");
  Game().Step();
  const float first = Body().deform.hinge_open;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.2f);  // smoothing 5 per second covers about 8% of the way in a frame
  Game().Wait(0.2);
  EXPECT_GT(Body().deform.hinge_open, first);
  EXPECT_LT(Body().deform.hinge_open, 1.0f);
}

TEST(GulpTest, TheJawOpensAsTheFishComesAndShutsOnIt) {
  struct Case {
    double since;  // seconds from the fish's arrival
    float low, high;
  };
  for (const Case& c : {Case{-0.8, 0.0f, 0.0f}, Case{-0.5, 0.0f, 0.0f}, Case{-0.3, 0.2f, 0.8f},
                        Case{-0.15, 1.0f, 1.0f}, Case{0.0, 1.0f, 1.0f}, Case{0.06, 0.2f, 0.8f},
                        Case{0.12, 0.0f, 0.0f}, Case{2.0, 0.0f, 0.0f}}) {
    EXPECT_GE(GulpOpening(c.since), c.low - 1e-6f) << c.since;
    EXPECT_LE(GulpOpening(c.since), c.high + 1e-6f) << c.since;
  }
}

// A thrown fish the dolphin catches: the jaw is still shut as the fish leaves the hand, wide
// open when it arrives and shut on it a moment later, though the dolphin goes on eating.
TEST_F(DolphinLookTest, TheJawIsWideOpenAtTheCatchAndShutAfter) {
  WriteTutorialProgress(ManagerScript::kTutorialCount);
  LaunchAndStart();
  Game().Wait(2.5);
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  const Vec3 mouth = Dolphin().Owner().FindChild("MouthPos")->Position();
  Game().Press(Game().ScreenPointOf(Vec3(mouth.x, 2.3f, mouth.z)));
  Game().Step();
  Game().Release();
  Game().Step();
  const double thrown = GetScene().Clock().Time();
  ASSERT_EQ(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::EAT);
  Game().Wait(0.2);
  EXPECT_LT(Body().deform.hinge_open, 0.05f) << "open long before the fish is near";
  while (ManagerScript::friend_point == 0) {
    Game().Step();
    ASSERT_LT(GetScene().Clock().Time() - thrown, 2.0) << "never caught";
  }
  EXPECT_GT(Body().deform.hinge_open, 0.98f) << "not wide open at the catch";
  Game().Wait(0.3);
  EXPECT_LT(Body().deform.hinge_open, 0.01f) << "not shut on the fish";
  EXPECT_EQ(Dolphin().GetDolphinState(), DolphinScript::ACTION_TYPE::EAT);
}

}  // namespace
}  // namespace lagoon::testing
