// Tween callbacks and kills, creation order, stale handles, and tweens whose target or
// link object is destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/rect_transform.h"

#include "tests/engine/tween/tween_fixture.h"

namespace lagoon {
namespace {

// Steps tweens by hand and checks how they end: by finishing, by Kill with or without completion,
// or because their target or linked object is destroyed. Completion writes the end value and then
// runs OnComplete, while a silent kill or a destroyed object leaves the last value in place and
// runs no callback. Many tests keep updating well after the end, so a tween that is still alive
// would change a value or a counter. Others kill or create tweens from inside callbacks, or use
// handles whose record has passed to a newer tween.
TEST_F(TweenTest, OnCompleteRunsOnceAfterTheEndValueIsWritten) {
  GameObject& o = Make("o");
  std::vector<float> seen;
  tweens().MoveX(o, 4.0f, 0.5f).OnComplete([&seen, &o] { seen.push_back(o.Position().x); });
  Run(10, 0.25f);
  EXPECT_EQ(seen, std::vector<float>{4.0f});
}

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
    // Half of the first one-second loop, linear from 0 to 1, so x is 0.5 when the kill arrives.
    tweens().Update(0.5f);
    // Completing skips the second loop as well: x goes to 1, where a Restart loop ends, and the
    // callback runs once.
    t.Kill(c.complete);
    t.Kill(c.complete);  // a dead handle does nothing
    // Two more seconds, enough for both loops, so a tween that survived the kill would have moved
    // x.
    Run(8, 0.25f);
    EXPECT_EQ(o.Position().x, c.expected_x);
    EXPECT_EQ(callbacks, c.expected_callbacks);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, KillWithCompletionBeforeTheStartStillReadsTheStart) {
  GameObject& o = Make("o", Vec3(1, 2, 3));
  Tween t = tweens().MoveX(o, 7.0f, 1.0f).SetDelay(5.0f);
  // The tween is still in its delay and has not started. Completing it must first take the current
  // position as its start, so that x becomes 7 while y and z keep 2 and 3.
  t.Kill(true);
  EXPECT_EQ(o.Position(), Vec3(7, 2, 3));
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
  float victim_value = -1.0f;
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
  // Saved after the first update, when the victim has run once, to compare with its value after it
  // is killed.
  const float before = victim_value;
  // self reaches its 0.5 s duration here and kills victim, which comes later in this same update
  // and must not write another value.
  tweens().Update(0.25f);
  Run(4, 0.25f);
  EXPECT_EQ(self_callbacks, 1);
  EXPECT_EQ(victim_value, before);
  EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, FloatSetterMayKillItsOwnTween) {
  int calls = 0;
  int completions = 0;
  Tween t;
  t = tweens().Float(0.0f, 1.0f, 0.5f, [&](float) {
    ++calls;
    // Runs during the first update, whose 0.5 s step also covers the full duration. The tween has
    // to notice that it died in its own setter and skip the completion that would otherwise
    // follow.
    t.Kill();
  });
  t.OnComplete([&completions] { ++completions; });
  Run(4, 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TweenCreatedInOnCompleteStartsOnTheNextUpdate) {
  std::vector<float> values;
  tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([this, &values] {
    tweens().Float(0.0f, 1.0f, 1.0f, [&values](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  });
  // The first tween finishes and its callback creates the second, which is active but gets no time
  // from this update.
  tweens().Update(0.5f);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(tweens().ActiveCount(), 1u);
  tweens().Update(0.25f);
  ASSERT_EQ(values.size(), 1u);
  // A quarter of a second into a linear one-second tween: the 0.5 s of the earlier update is not
  // carried over.
  EXPECT_NEAR(values[0], 0.25f, 1e-6f);
}

TEST_F(TweenTest, UpdateRunsTweensInCreationOrder) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) tweens().Float(0.0f, 1.0f, 1.0f, [&order, i](float) { order.push_back(i); });
  // Free some slots so later tweens reuse earlier records: order must still be creation order.
  Tween a = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  Tween b = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  a.Kill();
  b.Kill();
  // These two are created after the kills, so they can take freed records that lie anywhere in
  // storage; the update order must not depend on that.
  for (int i = 5; i < 7; ++i) tweens().Float(0.0f, 1.0f, 1.0f, [&order, i](float) { order.push_back(i); });
  tweens().Update(0.25f);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsRecord) {
  float value = 0.0f;
  Tween old = tweens().Float(0.0f, 1.0f, 1.0f, [](float) {});
  old.Kill();
  Tween fresh = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
  old.Kill();
  old.Pause();
  // Each stale call would leave a trace on fresh: Kill would end it, Pause would make IsPlaying
  // false, and five loops would keep it active after the one second run below.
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
  // The second case destroys the target while the tweens are still in their delay, before they
  // have started.
  const struct {
    const char* name;
    float delay;
  } cases[] = {{"running", 0.0f}, {"in its delay", 5.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = Make("doomed");
    // AnchorPos targets a component instead of the object itself, so this checks that destroying
    // the object also ends tweens aimed at its components.
    auto* rect = o.AddComponent<RectTransform>();
    int callbacks = 0;
    Tween move = tweens().Move(o, Vec3(1, 1, 1), 1.0f).SetDelay(c.delay).OnComplete([&callbacks] { ++callbacks; });
    Tween anchor = tweens().AnchorPos(*rect, Vec2(5, 5), 1.0f).SetDelay(c.delay).OnComplete([&callbacks] {
      ++callbacks;
    });
    tweens().Update(0.25f);
    scene_.DestroyImmediate(o);
    // Ten seconds, longer than the 5 s delay plus the 1 s duration, so a surviving tween would
    // have had time to complete.
    Run(40, 0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(anchor.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, DestroyedLinkKillsTheTween) {
  GameObject& o = Make("o");
  GameObject& owner = Make("owner");
  float value = 0.0f;
  Tween move = tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear).SetLink(owner);
  // Float has no target object, so the link is what ties this tween to something that can be
  // destroyed.
  Tween number = tweens().Float(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear).SetLink(owner);
  tweens().Update(0.5f);
  scene_.DestroyImmediate(owner);
  Run(4, 0.25f);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(number.IsActive());
  // The tween stops where it was at half time: losing the link neither completes it nor puts the
  // start value back, and the target o itself is still alive.
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  EXPECT_NEAR(value, 0.5f, 1e-6f);
}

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
    // Returns the number of tweens killed, here the MoveX and MoveY on a; the MoveZ inside the
    // sequence is neither killed nor counted.
    EXPECT_EQ(tweens().KillTarget(a, c.complete), 2);
    EXPECT_EQ(callbacks, c.callbacks);
    Vec3 expected = c.expected;
    // The sequence has moved z halfway by now, in both cases, and completing the standalone tweens
    // must not push it further.
    expected.z = 0.5f;
    ExpectVecNear(a.Position(), expected, 1e-6f);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
    Run(4, 0.25f);
    EXPECT_EQ(callbacks, c.callbacks);
    // The sequence went on after KillTarget and took z to its end value.
    EXPECT_EQ(a.Position().z, 1.0f);
  }
}

}  // namespace
}  // namespace lagoon
