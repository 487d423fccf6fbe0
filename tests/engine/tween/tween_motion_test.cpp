// Tween kinds in motion: moves, one-axis moves, local moves, rotations in both modes,
// scale, jumps, anchored positions, floats, and the default easing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/rect_transform.h"

#include "tests/engine/tween/tween_fixture.h"

namespace lagoon {
namespace {

// The start is read from the object and the end comes from the call, so halfway is the average of
// the two: (1 + 5.3) / 2 = 3.15 in x. Linear makes half the time equal half the distance.
TEST_F(TweenTest, MoveReachesHalfwayAtHalfTimeAndEndsExactlyOnTarget) {
  GameObject& o = Make("o", Vec3(1.0f, 2.0f, 3.0f));
  const Vec3 to(5.3f, -2.7f, 7.1f);
  Tween t = tweens().Move(o, to, 1.0f).SetEase(Ease::Linear);
  Run(2, 0.25f);
  ExpectVecNear(o.Position(), (Vec3(1.0f, 2.0f, 3.0f) + to) * 0.5f);
  EXPECT_TRUE(t.IsActive());
  Run(2, 0.25f);
  // Compared exactly, not nearly: 5.3, -2.7 and 7.1 have no exact float form, so start + (to -
  // start) could miss by a rounding step. The final update has to store the target itself.
  EXPECT_EQ(o.Position(), to);
  EXPECT_FALSE(t.IsActive());
}

// Frames of 1/60 s do not add up exactly to any of the four durations, so each tween overshoots
// its end by a different remainder. The 100 frames cover about 1.67 s, past the longest tween at
// 1.1 s.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndWithUnevenFrames) {
  GameObject& o = Make("o", Vec3(0.3f, 0.7f, -0.2f));
  // A UI element's anchored position is its position, so it gets an object of its own.
  auto* rect = Make("ui", Vec3(0.0f)).AddComponent<RectTransform>();
  float value = 0.0f;
  // OutElastic, and InOutBack below, swing outside the 0 to 1 range on the way. The exact checks
  // therefore also show that no overshoot is left behind once a tween ends.
  tweens().Move(o, Vec3(1.1f, 2.3f, 3.7f), 0.7f).SetEase(Ease::OutElastic);
  tweens().Scale(o, Vec3(0.3f, 1.9f, 2.2f), 0.9f).SetEase(Ease::InOutBack);
  tweens().AnchorPos(*rect, Vec2(13.7f, -4.1f), 0.8f).SetEase(Ease::OutBounce);
  tweens().Float(0.1f, 9.7f, 1.1f, [&value](float v) { value = v; }).SetEase(Ease::InOutSine);
  Run(100, 1.0f / 60.0f);
  EXPECT_EQ(o.Position(), Vec3(1.1f, 2.3f, 3.7f));
  EXPECT_EQ(o.LocalScale(), Vec3(0.3f, 1.9f, 2.2f));
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(13.7f, -4.1f));
  EXPECT_EQ(value, 9.7f);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

// At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25, so the value
// alone tells which easing a tween runs with.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  EXPECT_EQ(tweens().DefaultEase(), Ease::OutQuad);
  tweens().Float(0.0f, 1.0f, 1.0f, [&a](float v) { a = v; });
  tweens().SetDefaultEase(Ease::InQuad);
  tweens().Float(0.0f, 1.0f, 1.0f, [&b](float v) { b = v; });
  // Linear is set first so that Default has something to replace: were the second call ignored, c
  // would read 0.5 at half time, not 0.25.
  tweens().Float(0.0f, 1.0f, 1.0f, [&c](float v) { c = v; }).SetEase(Ease::Linear).SetEase(Ease::Default);
  tweens().Update(0.5f);
  EXPECT_NEAR(a, 0.75f, 1e-6f);  // created under OutQuad: keeps it
  EXPECT_NEAR(b, 0.25f, 1e-6f);
  EXPECT_NEAR(c, 0.25f, 1e-6f);  // Default resolves to the current default
}

TEST_F(TweenTest, RotationModesFullTurnVersusShortest) {
  const struct {
    const char* name;
    bool local;
    RotateMode mode;
    Vec3 to;
    // Expected yaw in degrees at half time, within 0 to 360. From 0 to 350 the shortest way is
    // -10, so halfway is -5, read back as 355; a full turn goes up through 350 / 2 = 175.
    float half_yaw;
  } cases[] = {
      {"local shortest", true, RotateMode::Shortest, Vec3(0, 350, 0), 355.0f},  // -10 the short way
      {"world shortest", false, RotateMode::Shortest, Vec3(0, 350, 0), 355.0f},
      {"local full turn", true, RotateMode::FullTurn, Vec3(0, 350, 0), 175.0f},
      {"world full turn", false, RotateMode::FullTurn, Vec3(0, 350, 0), 175.0f},
      {"local whole turn", true, RotateMode::FullTurn, Vec3(0, 360, 0), 180.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name);
    if (c.local) {
      tweens().LocalRotate(o, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    } else {
      tweens().Rotate(o, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    }
    tweens().Update(0.5f);
    // The tolerance is wide because the angle may have been recovered from a quaternion. The end
    // is compared as an orientation instead, since 350 and -10 degrees are the same rotation.
    EXPECT_NEAR(o.Euler().y, c.half_yaw, 1e-2f);
    tweens().Update(0.5f);
    ExpectSameRotation(o.Rotation(), QuatFromEuler(c.to));
  }
}

TEST_F(TweenTest, FullTurnPassesEveryQuarterAndKeepsTheEulerAnglesAsGiven) {
  GameObject& o = Make("spinner");
  // Start and end are the same orientation here, so interpolating between quaternions would not
  // move at all. The angles themselves have to be interpolated for the quarters to show up.
  tweens().LocalRotate(o, Vec3(0, 360, 0), 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
  const float quarters[] = {90.0f, 180.0f, 270.0f};
  for (float yaw : quarters) {
    tweens().Update(0.25f);
    EXPECT_NEAR(o.LocalEuler().y, yaw, 1e-3f);
  }
  tweens().Update(0.25f);
  // The angles stay at 360 and are not wrapped to 0, although the rotation they stand for is the
  // identity, as the next check shows.
  EXPECT_EQ(o.LocalEuler(), Vec3(0, 360, 0));
  ExpectSameRotation(o.Rotation(), Quat(1, 0, 0, 0));
}

TEST_F(TweenTest, WorldRotateUnderATurnedParentEndsAtTheWorldOrientation) {
  GameObject& parent = Make("parent");
  parent.SetLocalEuler(Vec3(0, 90, 0));
  GameObject& child = Make("child", Vec3(0.0f), &parent);
  // The target is a world orientation. Written as a local rotation it would be turned by the
  // parent's 90 degrees as well. Only the end is checked, so the easing does not matter.
  tweens().Rotate(child, Vec3(30, 45, 0), 1.0f);
  Run(4, 0.25f);
  ExpectSameRotation(child.Rotation(), QuatFromEuler(Vec3(30, 45, 0)));
}

TEST_F(TweenTest, LocalMoveAndMoveUnderAParent) {
  GameObject& parent = Make("parent", Vec3(10, 0, 0));
  // The scale separates the two spaces: local (1, 2, 3) becomes world (10 + 2, 4, 6), while the
  // world target (4, 4, 4) needs the local position (-3, 2, 2).
  parent.SetLocalScale(Vec3(2.0f));
  GameObject& local = Make("local", Vec3(0.0f), &parent);
  GameObject& world = Make("world", Vec3(0.0f), &parent);
  tweens().LocalMove(local, Vec3(1, 2, 3), 1.0f).SetEase(Ease::Linear);
  tweens().Move(world, Vec3(4, 4, 4), 1.0f).SetEase(Ease::Linear);
  tweens().Update(0.5f);
  ExpectVecNear(local.LocalPosition(), Vec3(0.5f, 1.0f, 1.5f));
  ExpectVecNear(world.Position(), (Vec3(10, 0, 0) + Vec3(4, 4, 4)) * 0.5f);
  tweens().Update(0.5f);
  // Exact in local space, where the tween writes. The world positions below pass through the
  // parent's transform, so they are compared with a tolerance.
  EXPECT_EQ(local.LocalPosition(), Vec3(1, 2, 3));
  ExpectVecNear(local.Position(), Vec3(12, 4, 6));
  ExpectVecNear(world.Position(), Vec3(4, 4, 4));
}

TEST_F(TweenTest, MoveAxisChangesOnlyItsAxis) {
  const struct {
    int axis;
  } cases[] = {{0}, {1}, {2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    GameObject& o = Make("o", Vec3(1, 2, 3));
    Tween t = c.axis == 0 ? tweens().MoveX(o, 9.0f, 1.0f)
              : c.axis == 1 ? tweens().MoveY(o, 9.0f, 1.0f) : tweens().MoveZ(o, 9.0f, 1.0f);
    t.SetEase(Ease::Linear);
    tweens().Update(0.5f);
    // Something else moves the object meanwhile: the other axes follow that, not the tween.
    Vec3 p = o.Position();
    // Pushes the next axis, wrapping from z to x. For axis 0 the object goes from (5, 2, 3) to (5,
    // 102, 3) and must end at (9, 102, 3); a tween that wrote all three components would undo the
    // push.
    p[(c.axis + 1) % 3] += 100.0f;
    o.SetPosition(p);
    tweens().Update(0.5f);
    Vec3 expected(1, 2, 3);
    expected[c.axis] = 9.0f;
    expected[(c.axis + 1) % 3] += 100.0f;
    EXPECT_EQ(o.Position(), expected);
  }
}

TEST_F(TweenTest, JumpArcsPeakAtPowerAndLandExactly) {
  const struct {
    int jumps;
    // Arcs expected for the jump count: zero jumps still make one arc.
    int arcs;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumps);
    GameObject& o = Make("jumper", Vec3(0, 1, 0));
    const float duration = 2.0f;
    tweens().Jump(o, Vec3(4, 1, 2), 1.5f, c.jumps, duration).SetEase(Ease::Linear);
    // 240 frames divide evenly by one and by three arcs, so each peak falls on a sampled frame:
    // frame 120 for one arc, frame 40 for the first of three.
    const int frames = 240;
    const float dt = duration / frames;
    std::vector<float> heights;
    for (int i = 0; i < frames; ++i) {
      tweens().Update(dt);
      heights.push_back(o.Position().y);
    }
    int peaks = 0;
    float highest = 0.0f;
    for (size_t i = 1; i + 1 < heights.size(); ++i) {
      // Strict on the left and loose on the right, so two equal samples at the top count as one
      // peak. The loop leaves out the first and last samples, which lack a neighbour.
      if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;
      highest = std::max(highest, heights[i]);
    }
    EXPECT_EQ(peaks, c.arcs);
    EXPECT_NEAR(highest, 1.0f + 1.5f, 1e-3f);
    EXPECT_EQ(o.Position(), Vec3(4, 1, 2));
  }
}

TEST_F(TweenTest, JumpIsAtPowerHalfwayThroughEachArc) {
  GameObject& o = Make("jumper");
  // Two arcs share 2 s, one second each, so a quarter of the whole time is the middle of the first
  // arc: x = 2 * 0.25 = 0.5, at the full height of 3.
  tweens().Jump(o, Vec3(2, 0, 0), 3.0f, 2, 2.0f).SetEase(Ease::Linear);
  tweens().Update(0.5f);  // middle of the first arc
  ExpectVecNear(o.Position(), Vec3(0.5f, 3.0f, 0.0f));
  tweens().Update(0.5f);  // between the arcs: on the ground line
  ExpectVecNear(o.Position(), Vec3(1.0f, 0.0f, 0.0f));
  tweens().Update(0.5f);
  ExpectVecNear(o.Position(), Vec3(1.5f, 3.0f, 0.0f));
}

// A jump aimed with JumpTargetThrough passes through the point at the fraction of its time
// it was asked for, whatever the easing.
TEST_F(TweenTest, AJumpAimedThroughAPointPassesItOnTime) {
  const struct {
    const char* label;
    Ease ease;
    float at;
  } cases[] = {{"out quad, two thirds", Ease::OutQuad, 2.0f / 3.0f},
               {"out quad, a quarter", Ease::OutQuad, 0.25f},
               {"linear, half", Ease::Linear, 0.5f},
               {"in out sine, most of it", Ease::InOutSine, 0.9f}};
  const Vec3 from(0.0f, 4.6f, -22.0f), through(0.0f, 2.9f, -13.1f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& o = Make("fish", from);
    // The aim depends on the easing, so the jump below must use the same one. With OutQuad, two
    // thirds of the time is already 1 - 1/9 = 8/9 of the way, so the target lies only a little
    // past the point.
    const Vec3 target = JumpTargetThrough(from, through, 1.5f, c.at, c.ease);
    tweens().Jump(o, target, 1.5f, 1, 1.2f).SetEase(c.ease);
    const int frames = 120;
    // Rounded, not truncated, because a product such as 0.9f * 120 may fall just under the whole
    // frame: 108 is wanted, not 107.
    Run(static_cast<int>(std::lround(c.at * frames)), 1.2f / frames);
    ExpectVecNear(o.Position(), through);
  }
  // At its very start a jump is where it began: nothing can be aimed through then.
  EXPECT_EQ(JumpTargetThrough(from, through, 1.5f, 0.0f, Ease::OutQuad), through);
}

}  // namespace
}  // namespace lagoon
