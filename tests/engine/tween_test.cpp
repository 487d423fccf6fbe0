// Tweens and sequences: values over time, loops, callbacks, kills, target lifetime, pooling.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"

// Counts heap allocations while a test asks for it, to prove a warmed-up tween costs none.
// This replaces the global allocator for the whole test binary; it only counts, nothing else
// changes.
namespace {
// Gates the counter, so allocations made by test setup, the framework and other tests stay out of
// the total. The measured region has to clear it again before it reads the result.
std::atomic<bool> g_count_allocations{false};
// Running total of requests while the gate is open. It is never reset here, so a test zeroes it
// before opening the gate.
std::atomic<long> g_allocations{0};

// Out of line so the compiler does not pair the free with the new expression it came from.
[[gnu::noinline]] void* TakeBlock(std::size_t size) {
  // The request is counted before malloc runs, so one that fails still counts. Relaxed order is
  // enough because only the total matters and no other data is published through these atomics.
  if (g_count_allocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, but operator new must return a real pointer even for size zero, so
  // an empty request asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// free accepts null, so deleting a null pointer needs no check of its own.
[[gnu::noinline]] void GiveBlock(void* p) noexcept { std::free(p); }
}  // namespace

// The new and delete forms below are replaced as a set: a block that came from malloc must go back
// through free, whichever form releases it.
void* operator new(std::size_t size) { return TakeBlock(size); }
void* operator new[](std::size_t size) { return TakeBlock(size); }
void operator delete(void* p) noexcept { GiveBlock(p); }
void operator delete[](void* p) noexcept { GiveBlock(p); }
// The sized forms drop the size, because free finds the length of the block by itself.
void operator delete(void* p, std::size_t) noexcept { GiveBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { GiveBlock(p); }

namespace lagoon {
namespace {

// Shared fixture. The framework builds a new instance for each test, so every test starts with an
// empty scene and its own tween system, and no tween leaks from one test to the next.
class TweenTest : public ::testing::Test {
 protected:
  TweenSystem& tweens() { return scene_.Tweens(); }
  // The position is set after the object is attached to its parent and is local to that parent.
  // With a parent at x = 10, the default zero position therefore means world x = 10.
  GameObject& Make(const char* name, Vec3 position = Vec3(0.0f), GameObject* parent = nullptr) {
    GameObject& o = scene_.CreateObject(name, parent);
    o.SetLocalPosition(position);
    return o;
  }
  // Calls the update with one fixed step. Most tests pass 0.25 or 0.5, which floats hold exactly,
  // so repeated steps add up without drift and land right on ends and delays.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) tweens().Update(dt);
  }

  // Must stay above scene_: the scene is built with this log, and members are constructed in
  // declaration order and destroyed in reverse, so the log outlives the scene.
  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
};

// For values that were interpolated or passed through a parent's transform. Ends that have to be
// hit exactly are compared with EXPECT_EQ instead.
void ExpectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same orientation (q and -q are the same rotation).
void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

// ---------------------------------------------------------------------------------------
// Basic motion

TEST_F(TweenTest, MoveReachesHalfwayAtHalfTimeAndEndsExactlyOnTarget) {
  GameObject& o = Make("o", Vec3(1.0f, 2.0f, 3.0f));
  const Vec3 to(5.3f, -2.7f, 7.1f);
  // Linear easing makes the value at half time the plain midpoint, which for x is (1 + 5.3) / 2 =
  // 3.15.
  Tween t = tweens().Move(o, to, 1.0f).SetEase(Ease::Linear);
  Run(2, 0.25f);
  ExpectVecNear(o.Position(), (Vec3(1.0f, 2.0f, 3.0f) + to) * 0.5f);
  EXPECT_TRUE(t.IsActive());
  Run(2, 0.25f);
  // Exact equality is intended: the last update has to store the target as given. Computing start
  // + (to - start) * 1 could miss it by a rounding error.
  EXPECT_EQ(o.Position(), to);
  EXPECT_FALSE(t.IsActive());
}

// The steps of 1/60 s do not divide the durations evenly, so each tween passes its end in the
// middle of a frame. Elastic and back easing also swing beyond the target, which makes a leftover
// overshoot visible.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndWithUnevenFrames) {
  GameObject& o = Make("o", Vec3(0.3f, 0.7f, -0.2f));
  // A UI element's anchored position is its position, so it gets an object of its own.
  auto* rect = Make("ui", Vec3(0.0f)).AddComponent<RectTransform>();
  float value = 0.0f;
  tweens().Move(o, Vec3(1.1f, 2.3f, 3.7f), 0.7f).SetEase(Ease::OutElastic);
  tweens().Scale(o, Vec3(0.3f, 1.9f, 2.2f), 0.9f).SetEase(Ease::InOutBack);
  tweens().AnchorPos(*rect, Vec2(13.7f, -4.1f), 0.8f).SetEase(Ease::OutBounce);
  tweens().Float(0.1f, 9.7f, 1.1f, [&value](float v) { value = v; }).SetEase(Ease::InOutSine);
  // About 1.67 s, well past the longest tween of 1.1 s.
  Run(100, 1.0f / 60.0f);
  EXPECT_EQ(o.Position(), Vec3(1.1f, 2.3f, 3.7f));
  EXPECT_EQ(o.LocalScale(), Vec3(0.3f, 1.9f, 2.2f));
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(13.7f, -4.1f));
  EXPECT_EQ(value, 9.7f);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

// The default ease is looked up when the tween is created, so changing it later leaves existing
// tweens alone. At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25,
// which tells the two apart.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  EXPECT_EQ(tweens().DefaultEase(), Ease::OutQuad);
  tweens().Float(0.0f, 1.0f, 1.0f, [&a](float v) { a = v; });
  tweens().SetDefaultEase(Ease::InQuad);
  tweens().Float(0.0f, 1.0f, 1.0f, [&b](float v) { b = v; });
  tweens().Float(0.0f, 1.0f, 1.0f, [&c](float v) { c = v; }).SetEase(Ease::Linear).SetEase(Ease::Default);
  tweens().Update(0.5f);
  EXPECT_NEAR(a, 0.75f, 1e-6f);  // created under OutQuad: keeps it
  EXPECT_NEAR(b, 0.25f, 1e-6f);
  EXPECT_NEAR(c, 0.25f, 1e-6f);  // Default resolves to the current default
}

// From yaw 0 to 350, Shortest turns back by 10 degrees and stands at -5, read as 355, at half
// time. FullTurn goes the long way and stands at 175. Both finish in the same orientation, so only
// the midpoint separates them.
TEST_F(TweenTest, RotationModesFullTurnVersusShortest) {
  const struct {
    const char* name;
    bool local;
    RotateMode mode;
    Vec3 to;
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
    // A new object for each case, so each turn starts from yaw 0 and not from where the previous
    // case ended.
    GameObject& o = Make(c.name);
    if (c.local) {
      tweens().LocalRotate(o, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    } else {
      tweens().Rotate(o, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    }
    tweens().Update(0.5f);
    EXPECT_NEAR(o.Euler().y, c.half_yaw, 1e-2f);
    tweens().Update(0.5f);
    // Orientations are compared rather than angles, because 360 and 0 degrees are the same
    // rotation and one rotation can be written as several sets of Euler angles.
    ExpectSameRotation(o.Rotation(), QuatFromEuler(c.to));
  }
}

// A 360 degree turn starts and ends in the same orientation, so blending between the two
// orientations would not move at all. The quarter checks show that the angles themselves are being
// interpolated.
TEST_F(TweenTest, FullTurnPassesEveryQuarterAndKeepsTheEulerAnglesAsGiven) {
  GameObject& o = Make("spinner");
  tweens().LocalRotate(o, Vec3(0, 360, 0), 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
  const float quarters[] = {90.0f, 180.0f, 270.0f};
  for (float yaw : quarters) {
    tweens().Update(0.25f);
    EXPECT_NEAR(o.LocalEuler().y, yaw, 1e-3f);
  }
  tweens().Update(0.25f);
  // The local angles read back as 360 and are not wrapped to 0, while the next check confirms that
  // the orientation is the identity (w comes first in the constructor).
  EXPECT_EQ(o.LocalEuler(), Vec3(0, 360, 0));
  ExpectSameRotation(o.Rotation(), Quat(1, 0, 0, 0));
}

// The parent is yawed by 90 degrees, so writing the target straight into the child's local
// rotation would give a world yaw of 135. The world tween has to take the parent's turn into
// account.
TEST_F(TweenTest, WorldRotateUnderATurnedParentEndsAtTheWorldOrientation) {
  GameObject& parent = Make("parent");
  parent.SetLocalEuler(Vec3(0, 90, 0));
  GameObject& child = Make("child", Vec3(0.0f), &parent);
  tweens().Rotate(child, Vec3(30, 45, 0), 1.0f);
  Run(4, 0.25f);
  ExpectSameRotation(child.Rotation(), QuatFromEuler(Vec3(30, 45, 0)));
}

// Parent offset and scale separate the two spaces. Local (1, 2, 3) under scale 2 and offset 10 is
// world (12, 4, 6). The world move starts at (10, 0, 0), so it is at (7, 2, 2) at half time.
TEST_F(TweenTest, LocalMoveAndMoveUnderAParent) {
  GameObject& parent = Make("parent", Vec3(10, 0, 0));
  parent.SetLocalScale(Vec3(2.0f));
  GameObject& local = Make("local", Vec3(0.0f), &parent);
  GameObject& world = Make("world", Vec3(0.0f), &parent);
  tweens().LocalMove(local, Vec3(1, 2, 3), 1.0f).SetEase(Ease::Linear);
  tweens().Move(world, Vec3(4, 4, 4), 1.0f).SetEase(Ease::Linear);
  tweens().Update(0.5f);
  ExpectVecNear(local.LocalPosition(), Vec3(0.5f, 1.0f, 1.5f));
  ExpectVecNear(world.Position(), (Vec3(10, 0, 0) + Vec3(4, 4, 4)) * 0.5f);
  tweens().Update(0.5f);
  // The local end is stored directly and can be compared exactly. The world results below pass
  // through the parent's transform, so they get a tolerance.
  EXPECT_EQ(local.LocalPosition(), Vec3(1, 2, 3));
  ExpectVecNear(local.Position(), Vec3(12, 4, 6));
  ExpectVecNear(world.Position(), Vec3(4, 4, 4));
}

// An axis tween has to read the current position and replace one component on each update. If it
// stored the whole start vector, it would undo movement made by other code on the other axes.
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
    // Picks the next axis, wrapping from z to x, so that each case disturbs an axis the tween does
    // not own.
    p[(c.axis + 1) % 3] += 100.0f;
    o.SetPosition(p);
    tweens().Update(0.5f);
    Vec3 expected(1, 2, 3);
    expected[c.axis] = 9.0f;
    expected[(c.axis + 1) % 3] += 100.0f;
    EXPECT_EQ(o.Position(), expected);
  }
}

// A jump count of 0 is treated as one arc. The start and the target share y = 1, so the arc alone
// decides the height and the top lies at 1 + 1.5 = 2.5.
TEST_F(TweenTest, JumpArcsPeakAtPowerAndLandExactly) {
  const struct {
    int jumps;
    int arcs;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jumps);
    GameObject& o = Make("jumper", Vec3(0, 1, 0));
    const float duration = 2.0f;
    tweens().Jump(o, Vec3(4, 1, 2), 1.5f, c.jumps, duration).SetEase(Ease::Linear);
    // 240 frames split evenly into 1 or 3 arcs, and the middle of each arc falls on a frame: frame
    // 120 for one arc, frames 40, 120 and 200 for three. The sampled maximum can therefore match
    // the true peak closely.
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
      // Strict on the left and loose on the right, so a flat top made of two equal samples counts
      // as one peak, not two or none.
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
  // Two arcs share 2 seconds, so each lasts 1 second and covers 1 unit of x. The checks at 0.5,
  // 1.0 and 1.5 s fall on top, ground, top.
  tweens().Jump(o, Vec3(2, 0, 0), 3.0f, 2, 2.0f).SetEase(Ease::Linear);
  tweens().Update(0.5f);  // middle of the first arc
  ExpectVecNear(o.Position(), Vec3(0.5f, 3.0f, 0.0f));
  tweens().Update(0.5f);  // between the arcs: on the ground line
  ExpectVecNear(o.Position(), Vec3(1.0f, 0.0f, 0.0f));
  tweens().Update(0.5f);
  ExpectVecNear(o.Position(), Vec3(1.5f, 3.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------
// Time: delays, zero durations, pause, odd deltas

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  GameObject& o = Make("o");
  tweens().Move(o, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens().Update(0.25f);
  EXPECT_EQ(o.Position(), Vec3(0.0f));
  o.SetPosition(Vec3(2, 0, 0));  // moved during the delay: the tween starts from here
  // 0.25 + 0.75 is 1.0 s in total, less the 0.5 s delay. Halfway from 2 to 10 is 6; a start read
  // at creation would have given 5. The time left over after the delay goes into the motion and is
  // not lost.
  tweens().Update(0.75f);         // 0.5 into the motion
  ExpectVecNear(o.Position(), Vec3(6, 0, 0));
}

// With no duration there is no fraction to divide out, so the tween has to jump to its end. The
// delay still counts: at 0.25 s nothing happens, and at exactly 0.5 s the value is written and the
// callback runs.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateAfterTheDelay) {
  GameObject& o = Make("o");
  int completions = 0;
  tweens().Move(o, Vec3(3, 0, 0), 0.0f).SetDelay(0.5f).OnComplete([&completions] { ++completions; });
  tweens().Update(0.25f);
  EXPECT_EQ(completions, 0);
  tweens().Update(0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(o.Position(), Vec3(3, 0, 0));
}

// Pausing keeps the tween alive, so IsActive stays true while IsPlaying turns false. The 2.5 s
// that pass meanwhile are not made up later: playing resumes at 0.25 and the next step gives 0.5.
TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  float value = -1.0f;
  Tween t = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  tweens().Update(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  Run(10, 0.25f);
  EXPECT_NEAR(value, 0.25f, 1e-6f);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  tweens().Update(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
}

TEST_F(TweenTest, NonPositiveDeltasChangeNothing) {
  GameObject& o = Make("o", Vec3(1, 1, 1));
  tweens().Move(o, Vec3(5, 5, 5), 1.0f);
  // NaN is the awkward one: each ordered comparison with it is false, so a test such as dt <= 0
  // would let it through and spoil the tween's time.
  for (float dt : {0.0f, -1.0f, std::nanf("")}) tweens().Update(dt);
  EXPECT_EQ(o.Position(), Vec3(1, 1, 1));
  o.SetPosition(Vec3(2, 2, 2));  // the start is read on the first real update, not before
  tweens().Update(1.0f);
  EXPECT_EQ(o.Position(), Vec3(5, 5, 5));
}

// ---------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, LoopTypesGiveTheRightValueMidwayAndAtTheEnd) {
  const struct {
    const char* name;
    LoopType type;
    int loops;
    // Time of the single first update, and the x expected right after it.
    float probe_time;
    float probe_value;
    // Resting x after the last cycle. Yoyo ends at the start after an even number of loops and at
    // the target after an odd number; incremental ends at loops times the distance.
    float end_value;
  } cases[] = {
      {"restart x3", LoopType::Restart, 3, 1.25f, 0.25f, 1.0f},
      {"yoyo x2 back at start", LoopType::Yoyo, 2, 1.25f, 0.75f, 0.0f},
      {"yoyo x3 at end", LoopType::Yoyo, 3, 2.25f, 0.25f, 1.0f},
      {"incremental x3", LoopType::Incremental, 3, 1.25f, 1.25f, 3.0f},
      {"once", LoopType::Yoyo, 1, 0.5f, 0.5f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name);
    int completions = 0;
    Tween t = tweens()
                  .MoveX(o, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&completions] { ++completions; });
    tweens().Update(c.probe_time);
    EXPECT_NEAR(o.Position().x, c.probe_value, 1e-5f);
    // Four quarter steps per loop add the whole playing time again on top of the probe, so each
    // case is sure to end, with room to catch a second completion.
    Run(static_cast<int>(c.loops) * 4, 0.25f);
    EXPECT_EQ(o.Position().x, c.end_value);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

// The way back retraces the forward curve: InQuad at 0.75 is 0.5625. Easing the return trip as a
// fresh InQuad from 1 to 0 would give 1 - 0.0625 = 0.9375 instead.
TEST_F(TweenTest, YoyoMirrorsTheEasingInTime) {
  float value = 0.0f;
  tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  tweens().Update(1.25f);  // a quarter into the way back: same as three quarters forward
  EXPECT_NEAR(value, Evaluate(Ease::InQuad, 0.75f), 1e-6f);
}

// The distance d is target minus start, (1, 1, 0). After 2.5 cycles the object is at start + 2.5 d
// = (3.5, 2.5, 0), and it stops at start + 3 d = (4, 3, 0), beyond the target that was passed in.
TEST_F(TweenTest, IncrementalMoveAddsTheDistanceEachCycle) {
  GameObject& o = Make("o", Vec3(1, 0, 0));
  tweens().Move(o, Vec3(2, 1, 0), 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  tweens().Update(2.5f);  // cycle 2 goes from start + 2d to start + 3d
  ExpectVecNear(o.Position(), Vec3(3.5f, 2.5f, 0.0f));
  tweens().Update(1.0f);
  ExpectVecNear(o.Position(), Vec3(4, 3, 0), 1e-6f);
}

TEST_F(TweenTest, DelayComesOnceBeforeTheFirstLoop) {
  int completions = 0;
  tweens().Float(0.0f, 1.0f, 1.0f, [](float) {}).SetDelay(0.5f).SetLoops(2).OnComplete([&completions] {
    ++completions;
  });
  // If the delay were repeated for each loop, the end would move from 2.5 s to 3.0 s and the
  // completion check after the next step would fail.
  tweens().Update(2.25f);
  EXPECT_EQ(completions, 0);
  tweens().Update(0.25f);  // 0.5 + 2 * 1.0
  EXPECT_EQ(completions, 1);
}

// A loop count of -1 means no end. Killing with completion must not try to play the remaining
// loops, so it finishes the cycle in progress and then reports completion once.
TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilKilledWithCompletion) {
  GameObject& o = Make("o");
  int completions = 0;
  Tween t = tweens()
                .MoveX(o, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete([&completions] { ++completions; });
  Run(1001, 0.25f);  // 250.25 s: a quarter into an even (forward) cycle
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(o.Position().x, 0.25f, 1e-3f);
  t.Kill(true);  // the end of the current cycle
  EXPECT_EQ(o.Position().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------------------------------
// Callbacks and kills

TEST_F(TweenTest, OnCompleteRunsOnceAfterTheEndValueIsWritten) {
  GameObject& o = Make("o");
  std::vector<float> seen;
  tweens().MoveX(o, 4.0f, 0.5f).OnComplete([&seen, &o] { seen.push_back(o.Position().x); });
  Run(10, 0.25f);
  EXPECT_EQ(seen, std::vector<float>{4.0f});
}

// The kill comes in the first of two loops. A plain kill leaves x where it is and skips the
// callback; a completing kill writes the end value and calls it once.
TEST_F(TweenTest, KillStopsMidwayAndKillWithCompletionJumpsToTheEnd) {
  const struct {
    const char* name;
    bool complete;
    float expected_x;
    int expected_callbacks;
  } cases[] = {{"kill", false, 0.5f, 0}, {"complete", true, 1.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name);
    int callbacks = 0;
    Tween t = tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart).OnComplete(
        [&callbacks] { ++callbacks; });
    tweens().Update(0.5f);
    t.Kill(c.complete);
    t.Kill(c.complete);  // a dead handle does nothing
    // Two more seconds, as long as both loops together, so a tween that was still running would
    // show up in the position or the callback count.
    Run(8, 0.25f);
    EXPECT_EQ(o.Position().x, c.expected_x);
    EXPECT_EQ(callbacks, c.expected_callbacks);
    EXPECT_FALSE(t.IsActive());
  }
}

// The delay has not ended, so no start has been read yet. Completing must still fetch it: x goes
// to 7, while y and z keep the object's own 2 and 3 and do not fall to zero.
TEST_F(TweenTest, KillWithCompletionBeforeTheStartStillReadsTheStart) {
  GameObject& o = Make("o", Vec3(1, 2, 3));
  Tween t = tweens().MoveX(o, 7.0f, 1.0f).SetDelay(5.0f);
  t.Kill(true);
  EXPECT_EQ(o.Position(), Vec3(7, 2, 3));
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float victim_value = -1.0f;
  // Both handles are declared before the lambda because it captures them by reference. They are
  // assigned by the time the callback runs during an update.
  Tween victim;
  Tween self;
  int self_callbacks = 0;
  self = tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] {
    ++self_callbacks;
    self.Kill(true);   // already finished: must not complete twice
    victim.Kill();     // a tween later in this very update
  });
  victim = tweens().Float(0.0f, 1.0f, 1.0f, [&victim_value](float v) { victim_value = v; });
  tweens().Update(0.25f);
  // Taken after the first step. In the second step self is updated first, as it was created first,
  // and kills the victim before its turn, so the victim's value must not change again.
  const float before = victim_value;
  tweens().Update(0.25f);
  Run(4, 0.25f);
  EXPECT_EQ(self_callbacks, 1);
  EXPECT_EQ(victim_value, before);
  EXPECT_FALSE(victim.IsActive());
}

// The duration equals one step, so the update that calls the setter is also the one that would
// complete the tween. The update has to check after the setter returns whether the tween still
// lives, or OnComplete would run for a killed tween.
TEST_F(TweenTest, FloatSetterMayKillItsOwnTween) {
  int calls = 0;
  int completions = 0;
  Tween t;
  t = tweens().Float(0.0f, 1.0f, 0.5f, [&](float) {
    ++calls;
    t.Kill();
  });
  t.OnComplete([&completions] { ++completions; });
  Run(4, 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completions, 0);
}

// Tweens added during an update wait for the next one, so they do not receive a delta for time
// that passed before they existed. Only the new tween is counted afterwards, since the first has
// already left.
TEST_F(TweenTest, TweenCreatedInOnCompleteStartsOnTheNextUpdate) {
  std::vector<float> values;
  tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([this, &values] {
    tweens().Float(0.0f, 1.0f, 1.0f, [&values](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  });
  tweens().Update(0.5f);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  tweens().Update(0.25f);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NEAR(values[0], 0.25f, 1e-6f);
}

// Storage slots may be reused, so the position of a record says nothing about its age. Updates
// must follow creation order for callbacks to stay predictable.
TEST_F(TweenTest, UpdateRunsTweensInCreationOrder) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) tweens().Float(0.0f, 1.0f, 1.0f, [&order, i](float) { order.push_back(i); });
  // Free some slots so later tweens reuse earlier records: order must still be creation order.
  Tween a = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  Tween b = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  a.Kill();
  b.Kill();
  for (int i = 5; i < 7; ++i) tweens().Float(0.0f, 1.0f, 1.0f, [&order, i](float) { order.push_back(i); });
  tweens().Update(0.25f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// A handle must recognise that its record now belongs to a newer tween. Otherwise each call on the
// old handle would show: the kill or pause would stop the fresh tween, and five loops would keep
// it active past 1 s.
TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
  float value = 0.0f;
  Tween old = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  old.Kill();
  Tween fresh = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  old.Kill();
  old.Pause();
  old.SetLoops(5);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  Run(4, 0.25f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(fresh.IsActive());
}

// ---------------------------------------------------------------------------------------
// Target lifetime

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCallbacks) {
  const struct {
    const char* name;
    float delay;
  } cases[] = {{"running", 0.0f}, {"in its delay", 5.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make("doomed");
    auto* rect = o.AddComponent<RectTransform>();
    int callbacks = 0;
    Tween move = tweens().Move(o, Vec3(1, 1, 1), 1.0f).SetDelay(c.delay).OnComplete([&callbacks] { ++callbacks; });
    Tween anchor = tweens().AnchorPos(*rect, Vec2(5, 5), 1.0f).SetDelay(c.delay).OnComplete([&callbacks] {
      ++callbacks;
    });
    tweens().Update(0.25f);
    scene_.DestroyImmediate(o);
    // 10 seconds, past the 5 s delay plus the 1 s motion, so a tween that had merely been waiting
    // would have woken up and touched the destroyed object.
    Run(40, 0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(anchor.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
  }
}

// A link ties a tween to an object it does not move. That matters for a float tween, which has no
// target object whose destruction could stop it. Both values freeze at 0.5, the last state before
// the owner went.
TEST_F(TweenTest, DestroyedLinkKillsTheTween) {
  GameObject& o = Make("o");
  GameObject& owner = Make("owner");
  float value = 0.0f;
  Tween move = tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear).SetLink(owner);
  Tween number = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear).SetLink(owner);
  tweens().Update(0.5f);
  scene_.DestroyImmediate(owner);
  Run(4, 0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(number.IsActive());
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
}

// KillTarget returns how many tweens it stopped, 2 here for x and y. The z move also acts on the
// same object but is owned by its sequence, so it is left running and not counted.
TEST_F(TweenTest, KillTargetKillsOnlyThatTargetsStandaloneTweens) {
  const struct {
    const char* name;
    bool complete;
    Vec3 expected;
    int callbacks;
  } cases[] = {{"silent", false, Vec3(0.5f, 0.5f, 0.0f), 0}, {"completing", true, Vec3(1.0f, 1.0f, 0.0f), 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    GameObject& s = Make("s");
    int callbacks = 0;
    tweens().MoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&callbacks] { ++callbacks; });
    tweens().MoveY(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&callbacks] { ++callbacks; });
    Tween other = tweens().MoveX(b, 1.0f, 1.0f);
    // A tween placed in a sequence belongs to the sequence, even if it moves `a`.
    Tween seq = tweens().NewSequence().Append(tweens().MoveZ(a, 1.0f, 1.0f).SetEase(Ease::Linear));
    Tween unrelated = tweens().MoveX(s, 1.0f, 1.0f);
    tweens().Update(0.5f);
    EXPECT_EQ(tweens().KillTarget(a, c.complete), 2);
    EXPECT_EQ(callbacks, c.callbacks);
    Vec3 expected = c.expected;
    // The sequence child is halfway at the moment of the kill in both cases, so z is 0.5 whether
    // or not the others were completed.
    expected.z = 0.5f;
    ExpectVecNear(a.Position(), expected, 1e-6f);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    Run(4, 0.25f);
    EXPECT_EQ(callbacks, c.callbacks);
    // Shows that the sequence really went on with its child and did not just report itself active.
    EXPECT_EQ(a.Position().z, 1.0f);
  }
}

// ---------------------------------------------------------------------------------------
// Sequences

// Records the frame of each first write and each value of a float tween.
struct Probe {
  // -1 stands for not written yet. Frames count from 1 and values lie in [0, 1], so neither can be
  // mistaken for it.
  int first_frame = -1;
  float last = -1.0f;
};

// Append starts at the current end, Join starts together with the appended tween before it, and
// Insert takes an absolute time and may push the end out. Here the insert ends at 1.5, so the last
// append starts there and not at 1.
TEST_F(TweenTest, SequencePlacesAppendJoinAndInsert) {
  Probe a, b, c, d;
  int frame = 0;
  // The frame is captured by reference so a write records the frame it happens in; the probe
  // pointer is copied because the parameter is gone once this function returns.
  auto setter = [&frame](Probe* p) {
    return [p, &frame](float v) {
      if (p->first_frame < 0) p->first_frame = frame;
      p->last = v;
    };
  };
  auto f = [&](Probe* p, float duration) {
    return tweens().Float(0.0f, 1.0f, duration, setter(p)).SetEase(Ease::Linear);
  };
  Tween seq = tweens().NewSequence();
  seq.Append(f(&a, 1.0f))      // [0, 1]
      .Join(f(&b, 0.5f))       // [0, 0.5]
      .Insert(0.5f, f(&c, 1.0f))  // [0.5, 1.5]
      .Append(f(&d, 0.5f));    // [1.5, 2]
  EXPECT_EQ(tweens().ActiveCount(), 1u);  // the children belong to the sequence
  const float dt = 0.25f;
  for (frame = 1; frame <= 4; ++frame) {
    tweens().Update(dt);
    if (frame == 3) {  // t = 0.75
      EXPECT_NEAR(a.last, 0.75f, 1e-6f);
      // The joined tween ended at 0.5. It keeps its end value instead of being driven past it.
      EXPECT_EQ(b.last, 1.0f);
      EXPECT_NEAR(c.last, 0.25f, 1e-6f);
      EXPECT_EQ(d.first_frame, -1);
    }
  }
  EXPECT_EQ(a.first_frame, 1);
  EXPECT_EQ(b.first_frame, 1);
  EXPECT_EQ(c.first_frame, 2);  // t = 0.5: reached, at its start
  EXPECT_EQ(c.last, 0.5f);
  EXPECT_EQ(d.first_frame, -1);
  // Continues with the counter left by the loop above, which stops at 5, so frames 5 to 8 take the
  // sequence from t = 1.25 to its end at 2.
  for (; frame <= 8; ++frame) tweens().Update(dt);
  EXPECT_EQ(d.first_frame, 6);  // t = 1.5
  EXPECT_EQ(d.last, 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceChainsMovesOfOneObjectFromWhereTheLastEnded) {
  GameObject& o = Make("o");
  tweens()
      .NewSequence()
      .Append(tweens().Move(o, Vec3(1, 0, 0), 1.0f).SetEase(Ease::Linear))
      .Append(tweens().Move(o, Vec3(1, 1, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f))
      .Append(tweens().MoveZ(o, 2.0f, 1.0f).SetEase(Ease::Linear));
  tweens().Update(1.25f);  // inside the second move's delay
  ExpectVecNear(o.Position(), Vec3(1, 0, 0));
  tweens().Update(0.75f);  // t = 2.0: halfway up
  ExpectVecNear(o.Position(), Vec3(1, 0.5f, 0));
  tweens().Update(1.0f);   // t = 3.0: halfway along z
  ExpectVecNear(o.Position(), Vec3(1, 1, 1));
  tweens().Update(5.0f);
  EXPECT_EQ(o.Position(), Vec3(1, 1, 2));
}

// A callback fires in the first update whose time reaches it. With steps of 0.25, a callback at
// 0.3 fires at 0.5, frame 2, and one at 1.2 fires at 1.25, frame 5. One placed at 0 waits for the
// first update and does not run on insertion.
TEST_F(TweenTest, SequenceCallbacksFireOnceAtTheirFrame) {
  const struct {
    float at;
    int frame;
  } cases[] = {{0.0f, 1}, {0.3f, 2}, {0.5f, 2}, {1.0f, 4}, {1.2f, 5}};
  std::vector<int> fired(std::size(cases), 0);
  int frame = 0;
  Tween seq = tweens().NewSequence();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Stores the frame on the first call and -1 on a second one, so a callback that fires twice
    // fails the comparison below.
    seq.InsertCallback(cases[i].at, [&fired, &frame, i] { fired[i] = fired[i] == 0 ? frame : -1; });
  }
  int completed_frame = 0;
  seq.OnComplete([&completed_frame, &frame] { completed_frame = frame; });
  for (frame = 1; frame <= 10; ++frame) tweens().Update(0.25f);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(fired[i], cases[i].frame) << cases[i].at;
  EXPECT_EQ(completed_frame, 5);  // the duration ends at the last callback
}

// The callbacks are inserted out of order, and one update passes them together. They must be
// sorted by time, with insertion order deciding between the two at 0.9.
TEST_F(TweenTest, CallbacksPassedInOneUpdateRunInTimeOrder) {
  std::vector<int> order;
  GameObject& o = Make("o");
  tweens()
      .NewSequence()
      .InsertCallback(0.7f, [&order] { order.push_back(3); })
      .InsertCallback(0.2f, [&order] { order.push_back(1); })
      .Insert(0.0f, tweens().MoveX(o, 1.0f, 0.5f))
      .InsertCallback(0.5f, [&order, &o] { order.push_back(o.Position().x == 1.0f ? 2 : -2); })
      .InsertCallback(0.9f, [&order] { order.push_back(4); })
      .AppendCallback([&order] { order.push_back(5); });  // at the end so far: 0.9, after 4
  tweens().Update(5.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The delay shifts the whole timeline. Sequence time is 0 on frame 2, where the child writes its
// start value, and the trailing interval holds completion back until 0.5 + 0.5 + 0.5 = 1.5 s,
// frame 6.
TEST_F(TweenTest, SequenceDelayIntervalAndCompletion) {
  int completed_frame = 0;
  int frame = 0;
  float value = -1.0f;
  tweens()
      .NewSequence()
      .Append(tweens().Float(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }))
      .AppendInterval(0.5f)
      .SetDelay(0.5f)
      .OnComplete([&completed_frame, &frame] { completed_frame = frame; });
  for (frame = 1; frame <= 12; ++frame) {
    tweens().Update(0.25f);
    if (frame == 1) {
      EXPECT_EQ(value, -1.0f);  // still in the delay
    }
    if (frame == 2) {
      EXPECT_EQ(value, 0.0f);  // reached: at its start
    }
  }
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completed_frame, 6);  // 0.5 delay + 0.5 tween + 0.5 interval
}

// Each case crosses the first loop boundary inside one update, so callbacks at the boundary must
// be neither lost nor doubled. For yoyo x3 the order is start, end, start, end: two calls each.
// Incremental does not offset a sequence's children, so x ends at 1 and not 2.
TEST_F(TweenTest, SequenceLoops) {
  const struct {
    const char* name;
    LoopType type;
    int loops;
    float end_x;
    int start_callbacks;
    int end_callbacks;
  } cases[] = {
      {"restart x3", LoopType::Restart, 3, 1.0f, 3, 3},
      // Yoyo turns touch each end once: the start callback runs at the start and at each
      // return, the end callback at each arrival.
      {"yoyo x2", LoopType::Yoyo, 2, 0.0f, 2, 1},
      {"yoyo x3", LoopType::Yoyo, 3, 1.0f, 2, 2},
      {"incremental plays as restart", LoopType::Incremental, 2, 1.0f, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make(c.name);
    int at_start = 0;
    int at_end = 0;
    int completions = 0;
    Tween seq = tweens()
                    .NewSequence()
                    .AppendCallback([&at_start] { ++at_start; })
                    .Append(tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear))
                    .AppendCallback([&at_end] { ++at_end; })
                    .SetLoops(c.loops, c.type)
                    .OnComplete([&completions] { ++completions; });
    tweens().Update(1.25f);
    const float second_cycle_x = c.type == LoopType::Yoyo ? 0.75f : 0.25f;
    EXPECT_NEAR(o.Position().x, second_cycle_x, 1e-5f);
    Run(4 * c.loops, 0.25f);
    EXPECT_EQ(o.Position().x, c.end_x);
    EXPECT_EQ(at_start, c.start_callbacks);
    EXPECT_EQ(at_end, c.end_callbacks);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(TweenTest, RestartingSequenceRewindsChainedMovesToTheFirstStart) {
  GameObject& o = Make("o", Vec3(5, 0, 0));
  tweens()
      .NewSequence()
      .Append(tweens().MoveX(o, 6.0f, 1.0f).SetEase(Ease::Linear))
      .Append(tweens().MoveX(o, 8.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2);
  tweens().Update(2.25f);  // a quarter into the second cycle's first move
  EXPECT_NEAR(o.Position().x, 5.25f, 1e-5f);
  tweens().Update(1.0f);
  EXPECT_NEAR(o.Position().x, 6.5f, 1e-5f);
}

TEST_F(TweenTest, EndlessSequenceKeepsLoopingAndCompletesOnlyWhenAsked) {
  int ticks = 0;
  int completions = 0;
  Tween seq = tweens()
                  .NewSequence()
                  .AppendInterval(1.0f)
                  .AppendCallback([&ticks] { ++ticks; })
                  .SetLoops(-1)
                  .OnComplete([&completions] { ++completions; });
  // 10 seconds make ten cycles of 1 s. The callback sits at the very end of a cycle, and the tenth
  // is reached exactly on the last step, so it has to be counted already.
  Run(40, 0.25f);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(completions, 0);
  tweens().Update(0.25f);
  // A quarter into the eleventh cycle, the callback at its end is still due. It runs once before
  // completion is reported, and no further loop starts.
  seq.Kill(true);  // plays the rest of the current cycle
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(completions, 1);
}

// The child's handle stays usable after the append and has to go dead with its parent. The object
// rests at 0.5, and neither the child's completion nor the later callback runs.
TEST_F(TweenTest, KillingASequenceKillsItsChildren) {
  GameObject& o = Make("o");
  int callbacks = 0;
  Tween child = tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&callbacks] { ++callbacks; });
  Tween seq = tweens().NewSequence().Append(child).AppendCallback([&callbacks] { ++callbacks; });
  tweens().Update(0.5f);
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  Run(8, 0.25f);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  EXPECT_EQ(callbacks, 0);
}

// Completing a sequence is more than jumping to the last values: what has not been reached yet is
// played in timeline order, including child completions and callbacks, and the sequence's own
// completion comes last.
TEST_F(TweenTest, SequenceKillWithCompletionPlaysTheRest) {
  GameObject& o = Make("o");
  std::vector<std::string> log;
  Tween seq = tweens()
                  .NewSequence()
                  .Append(tweens().MoveX(o, 1.0f, 1.0f).OnComplete([&log] { log.push_back("move"); }))
                  .AppendCallback([&log] { log.push_back("callback"); })
                  .Append(tweens().MoveY(o, 2.0f, 1.0f))
                  .OnComplete([&log] { log.push_back("done"); });
  tweens().Update(0.5f);
  seq.Kill(true);
  EXPECT_EQ(o.Position(), Vec3(1, 2, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"move", "callback", "done"}));
  Run(8, 0.25f);
  EXPECT_EQ(log.size(), 3u);
}

// The kill arrives while the sequence is in the middle of running its callbacks. With completion,
// the remaining ones run from inside this call, without running the current callback again.
TEST_F(TweenTest, SequenceCallbackMayKillItsOwnSequence) {
  const struct {
    const char* name;
    bool complete;
    std::vector<std::string> log;
  } cases[] = {
      {"kill", false, {"first"}},
      {"complete", true, {"first", "second", "done"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Tween seq;
    seq = tweens()
              .NewSequence()
              .InsertCallback(0.25f, [&log, &seq, complete = c.complete] {
                log.push_back("first");
                seq.Kill(complete);
              })
              .InsertCallback(1.0f, [&log] { log.push_back("second"); })
              .OnComplete([&log] { log.push_back("done"); });
    Run(8, 0.25f);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(seq.IsActive());
  }
}

// Deletes like the default and notes that it did.
struct NotingDeleter {
  // Points at a flag owned by the test, which has to outlive the deleter.
  bool* released;
  void operator()(int* p) const noexcept {
    *released = true;
    delete p;
  }
};

TEST_F(TweenTest, CallbackThatKillsItsSequenceCanStillUseItsCaptures) {
  // The callback owns the only reference to its counter: if a kill destroyed the callback
  // while it ran, the increment below would touch freed memory.
  const struct {
    const char* name;
    bool from_child;
  } cases[] = {{"sequence callback", false}, {"child OnComplete", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool released = false;
    std::unique_ptr<int, NotingDeleter> counter(new int(41), NotingDeleter{&released});
    int observed = 0;
    Tween seq = tweens().NewSequence();
    // Moving the unique_ptr in makes this lambda move-only, so it can be handed on by move but not
    // copied, and a single callback object owns the counter.
    Callback killer = [&seq, &observed, counter = std::move(counter)] {
      seq.Kill();
      observed = *counter + 1;
    };
    if (c.from_child) {
      seq.Append(tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(std::move(killer)));
    } else {
      seq.AppendInterval(0.5f).AppendCallback(std::move(killer));
    }
    // Keeps time on the sequence after the callback at 0.5. Without it the sequence would end at
    // that same moment, and the test would not show a kill of an unfinished one.
    seq.AppendInterval(1.0f);
    tweens().Update(0.5f);
    EXPECT_EQ(observed, 42);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(released);  // once the update is over, the dead sequence lets go of it
  }
}

// The child counts as finished before its callback runs, so completing it again from inside does
// nothing. The sequence must also carry on afterwards, which the callback behind the child shows.
TEST_F(TweenTest, ChildCompletingItselfFromItsOwnOnCompleteRunsItOnce) {
  int completions = 0;
  int after = 0;
  Tween child;
  child = tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] {
    ++completions;
    child.Kill(true);
  });
  tweens().NewSequence().Append(child).AppendCallback([&after] { ++after; });
  Run(4, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(child.IsActive());
}

// A child belongs to its sequence from the moment it is appended, not from the first update.
// KillTarget in between therefore finds no standalone tween and returns 0.
TEST_F(TweenTest, KillTargetBeforeTheFirstUpdateLeavesSequenceChildrenAlone) {
  GameObject& o = Make("o");
  tweens().NewSequence().Append(tweens().MoveX(o, 1.0f, 1.0f));
  EXPECT_EQ(tweens().KillTarget(o), 0);
  Run(4, 0.25f);
  EXPECT_EQ(o.Position().x, 1.0f);
}

// The destroyed object is used by a child already running and by one not yet started. Both drop
// out, but the timeline keeps its length and order, so the surviving child, the callback and the
// completion still come through.
TEST_F(TweenTest, SequenceGoesOnWhenAChildsTargetIsDestroyed) {
  GameObject& doomed = Make("doomed");
  GameObject& survivor = Make("survivor");
  int callbacks = 0;
  int completions = 0;
  tweens()
      .NewSequence()
      .Append(tweens().MoveX(doomed, 1.0f, 1.0f))
      .Join(tweens().MoveX(survivor, 1.0f, 1.0f))
      .AppendCallback([&callbacks] { ++callbacks; })
      .Append(tweens().MoveY(doomed, 1.0f, 1.0f))
      .OnComplete([&completions] { ++completions; });
  tweens().Update(0.5f);
  scene_.DestroyImmediate(doomed);
  Run(12, 0.25f);
  EXPECT_EQ(survivor.Position().x, 1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
}

// An endless sequence of 0.5 s ticks once per step. Four seconds of pause add no ticks and are not
// caught up on resuming, and destroying the linked owner ends the otherwise endless loop.
TEST_F(TweenTest, SequenceLinkAndPause) {
  GameObject& owner = Make("owner");
  int ticks = 0;
  Tween seq = tweens().NewSequence().AppendInterval(0.5f).AppendCallback([&ticks] { ++ticks; }).SetLoops(-1).SetLink(
      owner);
  tweens().Update(0.5f);
  EXPECT_EQ(ticks, 1);
  seq.Pause();
  Run(8, 0.5f);
  EXPECT_EQ(ticks, 1);
  seq.Play();
  tweens().Update(0.5f);
  EXPECT_EQ(ticks, 2);
  scene_.DestroyImmediate(owner);
  Run(4, 0.5f);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(seq.IsActive());
}

// The inner sequence takes up 0.5 to 1.5 on the outer timeline, so x is halfway at 1.0. Its own
// completion still runs when nested, after its last callback and before the outer one.
TEST_F(TweenTest, NestedSequencePlaysInsideItsParent) {
  GameObject& o = Make("o");
  std::vector<std::string> log;
  Tween inner = tweens()
                    .NewSequence()
                    .Append(tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear))
                    .AppendCallback([&log] { log.push_back("inner"); })
                    .OnComplete([&log] { log.push_back("inner done"); });
  Tween outer = tweens()
                    .NewSequence()
                    .AppendInterval(0.5f)
                    .Append(inner)
                    .AppendCallback([&log] { log.push_back("outer"); });
  outer.Append(outer);  // a sequence cannot contain itself
  tweens().Update(1.0f);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  tweens().Update(1.0f);
  EXPECT_EQ(o.Position().x, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer"}));
  EXPECT_FALSE(outer.IsActive());
}

// Items added after the first update are ignored, so the callback does not run and the sequence
// still ends at its original 1 s.
TEST_F(TweenTest, SequenceLayoutIsFixedOnceItPlays) {
  int late = 0;
  Tween seq = tweens().NewSequence().AppendInterval(1.0f);
  tweens().Update(0.25f);
  seq.AppendCallback([&late] { ++late; });
  Run(8, 0.25f);
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(seq.IsActive());
}

// ---------------------------------------------------------------------------------------
// Pool

TEST_F(TweenTest, WarmedUpTweensAndSequencesAllocateNothing) {
  GameObject& o = Make("o");
  auto* rect = o.AddComponent<RectTransform>();
  int completions = 0;
  float value = 0.0f;
  auto round = [&] {
    tweens().Move(o, Vec3(1, 2, 3), 0.5f).OnComplete([&completions] { ++completions; });
    tweens().Rotate(o, Vec3(0, 90, 0), 0.5f);
    tweens().Jump(o, Vec3(0, 0, 0), 1.0f, 2, 0.5f).SetDelay(0.5f);
    tweens().AnchorPos(*rect, Vec2(3, 4), 0.5f);
    tweens().Float(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }).SetLoops(2, LoopType::Yoyo);
    tweens()
        .NewSequence()
        .Append(tweens().MoveX(o, 5.0f, 0.25f))
        .Join(tweens().Scale(o, Vec3(2.0f), 0.25f))
        .AppendCallback([&completions] { ++completions; })
        .Append(tweens().LocalRotate(o, Vec3(0, 360, 0), 0.25f, RotateMode::FullTurn))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&completions] { ++completions; });
    // 90 frames are 1.5 s. The longest items last 1 s (the delayed jump, the yoyo float and the
    // two-cycle sequence), so a round leaves nothing alive for the next one.
    for (int i = 0; i < 90; ++i) tweens().Update(1.0f / 60.0f);
  };
  round();
  // An assertion that stops the test: if tweens were left over, the next round would need more
  // storage than the first, and the allocation count would mean nothing.
  ASSERT_EQ(tweens().ActiveCount(), 0u);
  g_allocations = 0;
  g_count_allocations = true;
  round();
  round();
  // Closed before the checks below, since the test framework may allocate while it evaluates and
  // reports them.
  g_count_allocations = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Per round: the move, the yoyo sequence's callback going there and back, the sequence.
  EXPECT_EQ(completions, 12);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

// Durations run from 0.5 s to 0.999 s, so tweens finish at different times while others go on, and
// removing them must not skip or disturb their neighbours. 60 frames make about 1 s, enough for
// the longest.
TEST_F(TweenTest, ManyTweensAtOnceAllFinish) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 500; ++i) {
    // The address is kept while more objects are created, so this relies on the scene not moving
    // existing objects as it grows.
    objects.push_back(&Make("o"));
    tweens().MoveX(*objects.back(), static_cast<float>(i), 0.5f + 0.001f * static_cast<float>(i));
  }
  EXPECT_EQ(tweens().ActiveCount(), 500u);
  Run(60, 1.0f / 60.0f);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(objects[static_cast<size_t>(i)]->Position().x, static_cast<float>(i));
  }
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace lagoon
