// The portrait play frame: its place in drawables of every shape, and points moved into it.
#include "engine/base/play_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Each row pairs a drawable size with the exact frame FitPlayFrame must return. Where the drawable
// is wider than 9:16, the expected width is height * 9/16 with the fraction dropped: 1000 high
// gives 562.5, so 562, and x is (1000 - 562) / 2 = 219.
struct FrameCase {
  const char* label;
  int width;
  int height;
  PlayFrame expected;
};

class FitPlayFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FitPlayFrameTest, IsTheWholeOfAPortraitDrawableAndACentredStripOfAWideOne) {
  const FrameCase& c = GetParam();
  const PlayFrame frame = FitPlayFrame(c.width, c.height);
  EXPECT_EQ(frame, c.expected);
  // The rows with no usable size expect an empty frame and skip these checks; for width -5 even a
  // right edge at 0 would lie past the drawable.
  if (frame.width > 0) {
    // Inside the drawable, centred to the pixel, never wider than the widest portrait shape.
    EXPECT_GE(frame.x, 0);
    EXPECT_LE(frame.x + frame.width, c.width);
    // An odd remainder can't be split evenly: 3840 - 1215 leaves 2625, so 1312 on the left and
    // 1313 on the right.
    EXPECT_LE(std::abs((c.width - frame.width - frame.x) - frame.x), 1);
    // The extra pixel lets a frame 1 high stay 1 wide, where 9/16 of the height is less than a
    // pixel.
    EXPECT_LE(static_cast<float>(frame.width), static_cast<float>(frame.height) * kWidestPortraitAspect + 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FitPlayFrameTest,
    ::testing::Values(FrameCase{"tall phone", 540, 1170, {0, 0, 540, 1170}},
                      FrameCase{"big tall phone", 1170, 2532, {0, 0, 1170, 2532}},
                      FrameCase{"exactly nine by sixteen", 360, 640, {0, 0, 360, 640}},
                      FrameCase{"tablet", 768, 1024, {96, 0, 576, 1024}},
                      FrameCase{"landscape", 1600, 900, {547, 0, 506, 900}},
                      FrameCase{"ultra hd", 3840, 2160, {1312, 0, 1215, 2160}},
                      FrameCase{"square", 1000, 1000, {219, 0, 562, 1000}},
                      FrameCase{"one pixel high", 1600, 1, {799, 0, 1, 1}},
                      FrameCase{"nothing", 0, 0, {}},
                      FrameCase{"negative", -5, 100, {}}),
    testing_support::LabelName{});

TEST(PlayFrameTest, PointsMoveIntoTheFrameAndStopAtItsEdges) {
  const PlayFrame frame{547, 0, 506, 900};
  // The near edges belong to the frame and the far ones do not: x runs from 547 up to but not
  // including 547 + 506 = 1053, y from 0 up to 900.
  EXPECT_TRUE(FrameContains(frame, Vec2(547.0f, 0.0f)));
  EXPECT_TRUE(FrameContains(frame, Vec2(1052.5f, 899.5f)));
  EXPECT_FALSE(FrameContains(frame, Vec2(546.9f, 450.0f)));
  EXPECT_FALSE(FrameContains(frame, Vec2(1053.0f, 450.0f)));
  EXPECT_FALSE(FrameContains(frame, Vec2(800.0f, 900.0f)));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(FrameContains(frame, Vec2(nan, 450.0f)));

  // The frame's corner is subtracted, 800 - 547 = 253, and the result is then held between 0 and
  // the frame's size, far edge included.
  EXPECT_EQ(ToFramePixels(frame, Vec2(800.0f, 450.0f)), Vec2(253.0f, 450.0f));
  EXPECT_EQ(ToFramePixels(frame, Vec2(100.0f, -20.0f)), Vec2(0.0f, 0.0f));
  EXPECT_EQ(ToFramePixels(frame, Vec2(1600.0f, 2000.0f)), Vec2(506.0f, 900.0f));
  // NaN has to be turned into 0 explicitly, since it compares false with both limits and would not
  // equal anything here.
  EXPECT_EQ(ToFramePixels(frame, Vec2(nan, nan)), Vec2(0.0f, 0.0f));
}

}  // namespace
}  // namespace lagoon
