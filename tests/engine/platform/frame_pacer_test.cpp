// Frame pacing: never faster than the display, an even cadence without catching up after a
// stall, the idle rate after a stretch at rest, and the full rate back at the first stir.
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lagoon {
namespace {

constexpr double kSixtieth = 1.0 / 60.0;

// Plays `frames` frames that each take `work` seconds, starting each when the pacer says;
// returns the time the last one was presented.
double Play(FramePacer& pacer, double now, int frames, double work, bool stirred = false) {
  for (int i = 0; i < frames; ++i) {
    now = std::max(now, pacer.NextFrameAt()) + work;
    pacer.FrameDone(stirred, now);
  }
  return now;
}

TEST(FramePacerTest, WithoutVsyncFramesComeAtTheRefreshAndNoFaster) {
  struct Case {
    double refresh_hz;
    double period;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // An unreadable or impossible rate is taken as 60 Hz.
  for (const Case& c : {Case{60.0, kSixtieth}, Case{144.0, 1.0 / 144.0}, Case{0.0, kSixtieth}, Case{nan, kSixtieth},
                        Case{-60.0, kSixtieth}, Case{1e9, kSixtieth}}) {
    FramePacer pacer(FramePacing{c.refresh_hz, false, 30, 10.0});
    double now = Play(pacer, 0.0, 1, 0.001, true);
    for (int i = 0; i < 100; ++i) {
      const double start = std::max(now, pacer.NextFrameAt());
      now = start + 0.001;  // a cheap frame: only the pacer holds it back
      const double before = pacer.NextFrameAt();
      pacer.FrameDone(true, now);
      EXPECT_NEAR(pacer.NextFrameAt() - before, c.period, 1e-9) << "refresh " << c.refresh_hz;
    }
  }
}

TEST(FramePacerTest, APresentThatWaitsForTheDisplayIsNotHeldBackAtTheFullRate) {
  FramePacer pacer(FramePacing{60.0, true, 30, 10.0});
  pacer.FrameDone(true, 1.0);
  EXPECT_EQ(pacer.NextFrameAt(), 1.0);
  // The display's wait: a frame every sixtieth; at rest the idle rate paces it all the same.
  double now = 1.0;
  for (int i = 0; i < 11 * 60; ++i) pacer.FrameDone(false, now += kSixtieth);
  ASSERT_TRUE(pacer.Resting());
  const double before = pacer.NextFrameAt();
  pacer.FrameDone(false, now = std::max(now, before) + 0.001);
  EXPECT_NEAR(pacer.NextFrameAt() - before, 1.0 / 30.0, 1e-9);
}

TEST(FramePacerTest, AStallIsNotCaughtUpWithABurstOfFrames) {
  FramePacer pacer(FramePacing{60.0, false, 30, 10.0});
  double now = Play(pacer, 0.0, 10, 0.001, true);
  now += 0.5;  // a frame that took half a second
  pacer.FrameDone(true, now);
  EXPECT_EQ(pacer.NextFrameAt(), now) << "the next frame comes at once";
  pacer.FrameDone(true, now + 0.001);
  EXPECT_NEAR(pacer.NextFrameAt(), now + kSixtieth, 1e-9) << "and the cadence starts again from there";
}

TEST(FramePacerTest, TenSecondsWithoutAStirDropToTheIdleRateAndAWakeBringsTheFullRateAtOnce) {
  FramePacer pacer(FramePacing{60.0, false, 30, 10.0});
  double now = Play(pacer, 0.0, 1, 0.001, true);
  now = Play(pacer, now, 9 * 60, 0.001);  // nine seconds: not yet at rest
  EXPECT_FALSE(pacer.Resting());
  now = Play(pacer, now, 70, 0.001);
  ASSERT_TRUE(pacer.Resting());
  EXPECT_NEAR(pacer.Period(), 1.0 / 30.0, 1e-12);
  const double before = pacer.NextFrameAt();
  now = Play(pacer, now, 1, 0.001);
  EXPECT_NEAR(pacer.NextFrameAt() - before, 1.0 / 30.0, 1e-9);

  // A touch while it waits: the frame comes now, and the ones after it at the full rate.
  const double touch = now + 0.005;
  pacer.Wake(touch);
  EXPECT_FALSE(pacer.Resting());
  EXPECT_EQ(pacer.NextFrameAt(), touch);
  pacer.FrameDone(false, touch + 0.001);
  EXPECT_NEAR(pacer.NextFrameAt(), touch + kSixtieth, 1e-9);
  EXPECT_FALSE(pacer.Resting()) << "ten more seconds must pass before it rests again";
}

TEST(FramePacerTest, SomethingStirringKeepsTheFullRate) {
  FramePacer pacer(FramePacing{60.0, false, 30, 10.0});
  Play(pacer, 0.0, 60 * 30, 0.001, true);  // half a minute with a fish in the air throughout
  EXPECT_FALSE(pacer.Resting());
  EXPECT_NEAR(pacer.Period(), kSixtieth, 1e-12);
}

TEST(FramePacerTest, IdleRateZeroNeverRestsAndOneAboveTheRefreshIsTheRefresh) {
  FramePacer never(FramePacing{60.0, false, 0, 10.0});
  Play(never, 0.0, 60 * 30, 0.001);
  EXPECT_FALSE(never.Resting());

  FramePacer fast(FramePacing{60.0, false, 240, 10.0});
  Play(fast, 0.0, 60 * 12, 0.001);
  EXPECT_TRUE(fast.Resting());
  EXPECT_NEAR(fast.Period(), kSixtieth, 1e-12);
}

}  // namespace
}  // namespace lagoon
