// Tween timing: delays, zero durations, pause and play, odd deltas, and the loop types.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/tween/tween_fixture.h"

namespace lagoon {
namespace {

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenItEnds) {
  GameObject& o = Make("o");
  tweens().Move(o, Vec3(10, 0, 0), 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens().Update(0.25f);
  EXPECT_EQ(o.Position(), Vec3(0.0f));
  o.SetPosition(Vec3(2, 0, 0));  // moved during the delay: the tween starts from here
  // The delay uses 0.25 s of this update and the rest goes into the motion: 2 + 8 * 0.5 = 6. A
  // start read at creation would give 5.
  tweens().Update(0.75f);         // 0.5 into the motion
  ExpectVecNear(o.Position(), Vec3(6, 0, 0));
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateAfterTheDelay) {
  GameObject& o = Make("o");
  int completions = 0;
  tweens().Move(o, Vec3(3, 0, 0), 0.0f).SetDelay(0.5f).OnComplete([&completions] { ++completions; });
  tweens().Update(0.25f);
  EXPECT_EQ(completions, 0);
  // The delay runs out in this update, and the tween starts, lands on its target and completes
  // within it.
  tweens().Update(0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(o.Position(), Vec3(3, 0, 0));
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  float value = -1.0f;
  Tween t = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  tweens().Update(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  // Ten frames are 2.5 s, more than the tween's whole length. Time spent paused is dropped, so
  // playing resumes from 0.25.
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
  // NaN compares false with everything, so it needs a test that lets only positive deltas through;
  // once added to a tween's time it would stay there.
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
    float probe_time;
    // Expected x at the probe time. At 1.25 s restart is at 0.25 again, yoyo is back down to 0.75,
    // and incremental stands on the finished cycle at 1 + 0.25.
    float probe_value;
    // A yoyo ends where its last cycle leads: the start after an even number, the target after an
    // odd one. Incremental ends at 3, one unit per cycle.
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
    Run(static_cast<int>(c.loops) * 4, 0.25f);
    EXPECT_EQ(o.Position().x, c.end_value);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, YoyoMirrorsTheEasingInTime) {
  float value = 0.0f;
  tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  tweens().Update(1.25f);  // a quarter into the way back: same as three quarters forward
  // 0.75 * 0.75 = 0.5625. Easing the way back as a new motion from 1 to 0 would give 1 - 0.25 *
  // 0.25 = 0.9375.
  EXPECT_NEAR(value, Evaluate(Ease::InQuad, 0.75f), 1e-6f);
}

TEST_F(TweenTest, IncrementalMoveAddsTheDistanceEachCycle) {
  GameObject& o = Make("o", Vec3(1, 0, 0));
  // The distance d is target minus start, (1, 1, 0), so 2.5 cycles give (1, 0, 0) + 2.5d = (3.5,
  // 2.5, 0), and the end is start + 3d.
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
  // A quarter second short of the end. A delay repeated before the second loop would put the end
  // at 3.0 and fail the last check.
  tweens().Update(2.25f);
  EXPECT_EQ(completions, 0);
  tweens().Update(0.25f);  // 0.5 + 2 * 1.0
  EXPECT_EQ(completions, 1);
}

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
  // An endless tween has no last cycle, so completion means the end of the one being played: a
  // forward cycle ends at 1, where a backward one would end at 0.
  t.Kill(true);  // the end of the current cycle
  EXPECT_EQ(o.Position().x, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace lagoon
