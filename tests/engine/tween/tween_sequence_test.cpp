// Sequences: placement (append, join, insert, callbacks, intervals), loops, kills from
// inside and outside, nesting, and children whose target is destroyed.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace lagoon {
namespace {

// Records the frame of each first write and each value of a float tween.
struct Probe {
  // -1 means never written; real frames count from 1.
  int first_frame = -1;
  // Starts outside the 0 to 1 range of the tweens, so an untouched probe cannot pass for a written
  // one.
  float last = -1.0f;
};

TEST_F(TweenTest, SequencePlacesAppendJoinAndInsert) {
  Probe a, b, c, d;
  int frame = 0;
  // The probe pointer is captured by value because it is a parameter that ends with this call. The
  // frame is captured by reference, so each write sees the loop's current count.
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
  // Join shares the start of the last appended child. Append goes after everything placed so far,
  // so d begins at 1.5, where the inserted c ends, and not at 1.0, where a ends.
  seq.Append(f(&a, 1.0f))      // [0, 1]
      .Join(f(&b, 0.5f))       // [0, 0.5]
      .Insert(0.5f, f(&c, 1.0f))  // [0.5, 1.5]
      .Append(f(&d, 0.5f));    // [1.5, 2]
  EXPECT_EQ(tweens().ActiveCount(), 1u);  // the children belong to the sequence
  const float dt = 0.25f;
  // The counter lives outside the loop: it leaves here at 5 and the second loop carries on from
  // there, so the recorded frames stay in one numbering.
  for (frame = 1; frame <= 4; ++frame) {
    tweens().Update(dt);
    if (frame == 3) {  // t = 0.75
      EXPECT_NEAR(a.last, 0.75f, 1e-6f);
      EXPECT_EQ(b.last, 1.0f);
      EXPECT_NEAR(c.last, 0.25f, 1e-6f);
      // A child whose time has not come must not write even its start value, or it would disturb
      // whatever drives the same property until then.
      EXPECT_EQ(d.first_frame, -1);
    }
  }
  EXPECT_EQ(a.first_frame, 1);
  EXPECT_EQ(b.first_frame, 1);
  EXPECT_EQ(c.first_frame, 2);  // t = 0.5: reached, at its start
  EXPECT_EQ(c.last, 0.5f);
  EXPECT_EQ(d.first_frame, -1);
  for (; frame <= 8; ++frame) tweens().Update(dt);
  EXPECT_EQ(d.first_frame, 6);  // t = 1.5
  EXPECT_EQ(d.last, 1.0f);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceChainsMovesOfOneObjectFromWhereTheLastEnded) {
  GameObject& o = Make("o");
  // A child's delay takes up sequence time: the moves run over 0 to 1, 1.5 to 2.5 and 2.5 to 3.5.
  // Each one reads its start when it begins, so the second leaves from (1, 0, 0) and the third
  // from (1, 1, 0).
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

TEST_F(TweenTest, SequenceCallbacksFireOnceAtTheirFrame) {
  const struct {
    float at;
    // The first frame whose time reaches the callback's: with 0.25 s frames, 0.3 waits for frame 2
    // at 0.5, and 1.2 for frame 5 at 1.25.
    int frame;
  } cases[] = {{0.0f, 1}, {0.3f, 2}, {0.5f, 2}, {1.0f, 4}, {1.2f, 5}};
  std::vector<int> fired(std::size(cases), 0);
  int frame = 0;
  Tween seq = tweens().NewSequence();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A second call stores -1 in place of the frame, so a callback that repeats fails the
    // comparison just as a late one does. The index is captured by value, as the loop changes it.
    seq.InsertCallback(cases[i].at, [&fired, &frame, i] { fired[i] = fired[i] == 0 ? frame : -1; });
  }
  int completed_frame = 0;
  seq.OnComplete([&completed_frame, &frame] { completed_frame = frame; });
  for (frame = 1; frame <= 10; ++frame) tweens().Update(0.25f);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(fired[i], cases[i].frame) << cases[i].at;
  EXPECT_EQ(completed_frame, 5);  // the duration ends at the last callback
}

TEST_F(TweenTest, CallbacksPassedInOneUpdateRunInTimeOrder) {
  std::vector<int> order;
  GameObject& o = Make("o");
  // The insertions are not in time order, so playback has to go by time. The callback at 0.5
  // shares its moment with the end of the move and logs -2 unless the move has already written its
  // final x.
  tweens()
      .NewSequence()
      .InsertCallback(0.7f, [&order] { order.push_back(3); })
      .InsertCallback(0.2f, [&order] { order.push_back(1); })
      .Insert(0.0f, tweens().MoveX(o, 1.0f, 0.5f))
      .InsertCallback(0.5f, [&order, &o] { order.push_back(o.Position().x == 1.0f ? 2 : -2); })
      .InsertCallback(0.9f, [&order] { order.push_back(4); })
      .AppendCallback([&order] { order.push_back(5); });  // at the end so far: 0.9, after 4
  // One update passes the whole 0.9 s, so the order comes from the sequence alone and not from
  // frames arriving one by one.
  tweens().Update(5.0f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
}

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
  // Runs twice as long as the sequence needs: a second completion would overwrite the recorded
  // frame and fail the check for 6.
  for (frame = 1; frame <= 12; ++frame) {
    tweens().Update(0.25f);
    if (frame == 1) {
      EXPECT_EQ(value, -1.0f);  // still in the delay
    }
    if (frame == 2) {
      // The delay ends exactly at frame 2, with no time left over, and the child already writes
      // its start value.
      EXPECT_EQ(value, 0.0f);  // reached: at its start
    }
  }
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completed_frame, 6);  // 0.5 delay + 0.5 tween + 0.5 interval
}

TEST_F(TweenTest, SequenceLoops) {
  const struct {
    const char* name;
    LoopType type;
    int loops;
    float end_x;
    // Restart passes the start once per cycle. Yoyo passes it at times 0, 2, 4 and so on, but the
    // moment a run ends does count: two cycles touch it at 0 and 2, three cycles also only at 0
    // and 2.
    int start_callbacks;
    // Yoyo reaches the end at times 1, 3 and so on: once in two cycles, twice in three.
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
    // At 1.25 s the second cycle is a quarter in: coming back from 1 under yoyo, going forward
    // from 0 again otherwise. Incremental would give 1.25 if it added up, but in a sequence it
    // does not.
    const float second_cycle_x = c.type == LoopType::Yoyo ? 0.75f : 0.25f;
    EXPECT_NEAR(o.Position().x, second_cycle_x, 1e-5f);
    // Adds as many seconds as there are cycles on top of the 1.25 already played, so the sequence
    // ends with time to spare and a second completion would be seen.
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
  // The first cycle moves from 5 to 6, then from 6 to 8. The next cycle has to use those recorded
  // starts again: reading x afresh would begin at 8 and give 7.5 at the first check instead of
  // 5.25.
  tweens()
      .NewSequence()
      .Append(tweens().MoveX(o, 6.0f, 1.0f).SetEase(Ease::Linear))
      .Append(tweens().MoveX(o, 8.0f, 1.0f).SetEase(Ease::Linear))
      .SetLoops(2);
  tweens().Update(2.25f);  // a quarter into the second cycle's first move
  EXPECT_NEAR(o.Position().x, 5.25f, 1e-5f);
  tweens().Update(1.0f);
  // At 3.25 s the second move is a quarter in: 6 + 2 * 0.25 = 6.5.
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
  // 10 s in cycles of 1 s. The tenth tick lies exactly on the last frame and counts.
  Run(40, 0.25f);
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(completions, 0);
  // Steps into the eleventh cycle, so that completing has a part of a cycle left to play and its
  // tick still to give.
  tweens().Update(0.25f);
  seq.Kill(true);  // plays the rest of the current cycle
  EXPECT_EQ(ticks, 11);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillingASequenceKillsItsChildren) {
  GameObject& o = Make("o");
  int callbacks = 0;
  // The handle stays usable after the child joins the sequence, which is how the test can see the
  // child die with it.
  Tween child = tweens().MoveX(o, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&callbacks] { ++callbacks; });
  Tween seq = tweens().NewSequence().Append(child).AppendCallback([&callbacks] { ++callbacks; });
  tweens().Update(0.5f);
  // A plain kill neither jumps to the end nor reports completion: x stays at 0.5 and both
  // callbacks stay silent.
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  Run(8, 0.25f);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  EXPECT_EQ(callbacks, 0);
}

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
  // The second move has not begun at 0.5 s, yet it too is brought to its end, and the callbacks
  // left over run in their playing order.
  seq.Kill(true);
  EXPECT_EQ(o.Position(), Vec3(1, 2, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"move", "callback", "done"}));
  Run(8, 0.25f);
  EXPECT_EQ(log.size(), 3u);
}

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
    // Declared before it is assigned because the callback captures it by reference. The callback
    // first runs in an update, when the handle is already set.
    Tween seq;
    seq = tweens()
              .NewSequence()
              .InsertCallback(0.25f, [&log, &seq, complete = c.complete] {
                log.push_back("first");
                // Called while the sequence is in the middle of an update. With completion, the
                // remaining callbacks run inside this call, and the interrupted update must not
                // run them a second time; without it, nothing more may run.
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
  // Points to a flag in the test body, which has to outlive the deleter. A moved-from unique_ptr
  // is null and does not call its deleter, so moving the callback around does not set the flag
  // early.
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
    // Moving the pointer into the capture makes the lambda move-only, so Callback has to accept
    // callables that cannot be copied. The counter then lives exactly as long as the callback.
    Callback killer = [&seq, &observed, counter = std::move(counter)] {
      seq.Kill();
      observed = *counter + 1;
    };
    if (c.from_child) {
      seq.Append(tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete(std::move(killer)));
    } else {
      seq.AppendInterval(0.5f).AppendCallback(std::move(killer));
    }
    // Leaves a second to play after the callback, so the sequence is still running at 0.5 s and it
    // is the kill that ends it.
    seq.AppendInterval(1.0f);
    tweens().Update(0.5f);
    EXPECT_EQ(observed, 42);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(released);  // once the update is over, the dead sequence lets go of it
  }
}

TEST_F(TweenTest, ChildCompletingItselfFromItsOwnOnCompleteRunsItOnce) {
  int completions = 0;
  int after = 0;
  Tween child;
  child = tweens().Float(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] {
    ++completions;
    // The child is already completing here, so this must not start another completion, which would
    // call this function again without end. The sequence still goes on to its own callback.
    child.Kill(true);
  });
  tweens().NewSequence().Append(child).AppendCallback([&after] { ++after; });
  Run(4, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, KillTargetBeforeTheFirstUpdateLeavesSequenceChildrenAlone) {
  GameObject& o = Make("o");
  tweens().NewSequence().Append(tweens().MoveX(o, 1.0f, 1.0f));
  // Zero, though the tween does target this object: it belongs to the sequence, which alone
  // decides its life. This must hold even before any update has run.
  EXPECT_EQ(tweens().KillTarget(o), 0);
  Run(4, 0.25f);
  EXPECT_EQ(o.Position().x, 1.0f);
}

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
  // One child of this object is halfway and another has not begun. Neither may touch it from now
  // on, while the sequence keeps playing its other child, the callback and its completion. The
  // reference is dead after this line.
  scene_.DestroyImmediate(doomed);
  Run(12, 0.25f);
  EXPECT_EQ(survivor.Position().x, 1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, SequenceLinkAndPause) {
  GameObject& owner = Make("owner");
  int ticks = 0;
  Tween seq = tweens().NewSequence().AppendInterval(0.5f).AppendCallback([&ticks] { ++ticks; }).SetLoops(-1).SetLink(
      owner);
  // Exactly one cycle, so the tick at its end has fired and the pause falls on the boundary
  // between two cycles.
  tweens().Update(0.5f);
  EXPECT_EQ(ticks, 1);
  seq.Pause();
  // Four seconds would be eight more cycles. None of them may be made up when the sequence plays
  // again: the next half second gives a single tick.
  Run(8, 0.5f);
  EXPECT_EQ(ticks, 1);
  seq.Play();
  tweens().Update(0.5f);
  EXPECT_EQ(ticks, 2);
  // The sequence has no tween on the owner, so the link is what ends it here.
  scene_.DestroyImmediate(owner);
  Run(4, 0.5f);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(seq.IsActive());
}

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
  // Ignored, so the outer sequence still ends at 1.5 and is over after the two seconds below.
  outer.Append(outer);  // a sequence cannot contain itself
  // The inner sequence starts at 0.5 on the outer clock, so at 1.0 its move is halfway.
  tweens().Update(1.0f);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-6f);
  tweens().Update(1.0f);
  EXPECT_EQ(o.Position().x, 1.0f);
  // All three fall on 1.5: the inner callback, then the inner completion, and then the outer
  // callback appended behind it.
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer"}));
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, SequenceLayoutIsFixedOnceItPlays) {
  int late = 0;
  Tween seq = tweens().NewSequence().AppendInterval(1.0f);
  tweens().Update(0.25f);
  // Would land at 1.0 if it were accepted, well within the two seconds run below. After the first
  // update the call changes nothing.
  seq.AppendCallback([&late] { ++late; });
  Run(8, 0.25f);
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace lagoon
