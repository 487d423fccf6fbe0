// The window loop's timing: the real-time step clock, and the frame-time percentiles and
// figures printed by --stats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/frame_stats.h"
#include "engine/platform/step_clock.h"

namespace lagoon {
namespace {

// Feeds StepClock stretches of real time and checks how many fixed steps Advance returns for each,
// then checks Percentile on its own and the figures FrameStats gives once frames have been added.
// The clock carries time over from one call to the next, so the order of the frames in a case
// matters.
TEST(StepClock, RunsAsManyFixedStepsAsRealTimeAsks) {
  constexpr double kStep = 1.0 / 60.0;
  struct Case {
    const char* name;
    std::vector<double> frames;  // real seconds per presented frame
    std::vector<int> steps;
  };
  // At 120 Hz half a step is carried over, giving 0 and then 1. With jitter, 0.98 of a step
  // already counts as one, so plain rounding down would fail. The one-second stall is worth 60
  // steps but is cut to the limit of 4, and the next frame gives 1 because the rest is dropped.
  // Negative time adds nothing.
  const Case cases[] = {
      {"60 Hz", {kStep, kStep, kStep}, {1, 1, 1}},
      {"60 Hz with jitter", {kStep * 0.98, kStep * 1.02, kStep * 0.99, kStep * 1.01}, {1, 1, 1, 1}},
      {"120 Hz", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
      {"30 Hz", {kStep * 2, kStep * 2}, {2, 2}},
      {"a stall is dropped", {1.0, kStep}, {4, 1}},
      {"clock going back", {-1.0, kStep}, {0, 1}},
  };
  for (const Case& c : cases) {
    StepClock clock(kStep, 4);
    std::vector<int> got;
    for (double seconds : c.frames) got.push_back(clock.Advance(seconds));
    EXPECT_EQ(got, c.steps) << c.name;
  }
}

TEST(StepClock, KeepsGameTimeWithRealTimeOverManyFrames) {
  constexpr double kStep = 1.0 / 60.0;
  StepClock clock(kStep);
  int steps = 0;
  // 10 s at an uneven 75 Hz.
  for (int i = 0; i < 750; ++i) steps += clock.Advance(1.0 / 75.0);
  // 750 frames of 1/75 s make 10 s, or 600 steps; the tolerance of one allows for time still
  // carried in the clock.
  EXPECT_NEAR(steps, 600, 1);
}

TEST(FrameStats, PercentilesInterpolateBetweenRanks) {
  struct Case {
    std::vector<double> values;
    double p;
    double expected;
  };
  // The rank is p/100 times (count - 1): for four values at 50 it is 1.5, halfway between 2 and 3.
  // An empty list gives 0.
  const Case cases[] = {
      {{}, 50.0, 0.0},
      {{7.0}, 99.0, 7.0},
      {{4.0, 1.0, 3.0, 2.0}, 50.0, 2.5},  // unsorted input
      {{1.0, 2.0, 3.0, 4.0, 5.0}, 0.0, 1.0},
      {{1.0, 2.0, 3.0, 4.0, 5.0}, 100.0, 5.0},
      {{1.0, 2.0, 3.0, 4.0, 5.0}, 75.0, 4.0},
      {{1.0, 2.0, 3.0, 4.0, 5.0}, 150.0, 5.0},  // out of range is clamped
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Percentile(c.values, c.p), c.expected) << c.values.size() << " @" << c.p;
  // 99th of 1..100: rank 98.01 lies just above 99.
  std::vector<double> hundred;
  for (int i = 1; i <= 100; ++i) hundred.push_back(i);
  EXPECT_NEAR(Percentile(hundred, 99.0), 99.01, 1e-9);
}

TEST(FrameStats, ReportsMillisecondsDrawCallsAndStartup) {
  FrameStats stats;
  // Frames go in as seconds and come out as milliseconds: 1 to 4 ms have the median 2.5, and 10 to
  // 40 draw calls the mean 25.
  for (int i = 1; i <= 4; ++i) stats.AddFrame(i / 1000.0, 10 * i);
  stats.SetStartup(0.25);
  EXPECT_EQ(stats.Frames(), 4);
  EXPECT_DOUBLE_EQ(stats.MedianMs(), 2.5);
  EXPECT_DOUBLE_EQ(stats.MeanDrawCalls(), 25.0);
  EXPECT_EQ(stats.MaxDrawCalls(), 40);
  const std::string report = stats.Report();
  EXPECT_NE(report.find("frames: 4"), std::string::npos) << report;
  EXPECT_NE(report.find("median 2.50 ms"), std::string::npos) << report;
  EXPECT_NE(report.find("start-up to first frame: 250 ms"), std::string::npos) << report;
}

}  // namespace
}  // namespace lagoon
