// Screen clearance: rectangles and turning circles against a notched phone's rounded corners
// and notch, with the half-millimetre margin, and a plain screen that has no outline to keep;
// two controls' rectangles against each other, and a scroll view's cut.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "app/screen_clearance.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Builds screen footprints from a centre, a half size and an angle, and checks the clearance
// functions against results worked out by hand. ScreenOf supplies the device and FootprintOf the
// four corners; ClearOfScreenShape then judges the pair. The later tests take the helpers one at a
// time: the margin from the density, the overlap of two rectangles, the cut by a viewport and the
// bounds of a footprint. Coordinates are pixels with y growing upwards, so the notch lies at the
// large y values. Input that is not a number is tried wherever it could slip through a comparison.
enum class Screen { Notch, Plain };

struct ClearanceCase {
  const char* label;
  Screen screen;
  Vec2 centre;
  Vec2 half_size;
  float degrees;  // turned about the centre, anticlockwise
  bool clear;
};

// The notch profile's shape at its own size: 409 dpi makes the margin 8.05 pixels.
PlatformInfo ScreenOf(Screen screen) {
  PlatformInfo platform;
  // Set before the branch, so both screens have the same density: a footprint is clear on the
  // plain one because there is no outline to keep, not because the density is missing.
  platform.dpi = 409.0f;
  // Returns with the corner radius and the cutouts at their defaults, which is what makes the
  // screen plain.
  if (screen == Screen::Plain) {
    platform.screen_size = Vec2(1080.0f, 1920.0f);
    return platform;
  }
  platform.screen_size = Vec2(1080.0f, 2340.0f);
  platform.screen_corner_radius = 96.0f;
  // The cutout spans x from 280 to 800, centred on a width of 1080, and y from 2226 to 2340, flush
  // with the top edge.
  platform.cutouts = {ScreenCutout{PixelRect{280.0f, 2226.0f, 520.0f, 114.0f}, 52.0f}};
  return platform;
}

void PrintTo(const ClearanceCase& c, std::ostream* out) { *out << c.label; }

// Turns the two half-extents by the angle and adds them to the centre. At 0 degrees the corners
// come out as bottom left, top left, top right and bottom right.
UiFootprint FootprintOf(const ClearanceCase& c) {
  const float a = glm::radians(c.degrees);
  const Vec2 across = Vec2(std::cos(a), std::sin(a)) * c.half_size.x;
  const Vec2 up = Vec2(-std::sin(a), std::cos(a)) * c.half_size.y;
  UiFootprint footprint;
  footprint.corners = {c.centre - across - up, c.centre - across + up, c.centre + across + up, c.centre + across - up};
  // Any turn marks the footprint as round, so it is judged as a circle and not by its corners. The
  // ring at (200, 600) with half size 150, turned by 45 degrees, has a corner at x = 200 - 212 =
  // -12, off the screen, yet its circle reaches only x = 50 and is clear.
  footprint.round = c.degrees != 0.0f;
  return footprint;
}

class ClearanceTest : public ::testing::TestWithParam<ClearanceCase> {};

TEST_P(ClearanceTest, KeepsTheMarginFromTheOutlineAndTheCutouts) {
  const ClearanceCase& c = GetParam();
  EXPECT_EQ(ClearOfScreenShape(FootprintOf(c), ScreenOf(c.screen)), c.clear);
}

// The rows come in pairs on either side of the 8.05 pixel margin. At the left edge, centre 54 less
// 50 leaves 4 pixels and fails, while 59 leaves 9 and passes. Beside the notch at x = 280, 225 +
// 50 leaves 5 and 215 + 50 leaves 15. In the corner, whose curve has its centre at (96, 96), a
// ring at (40, 40) reaches 79.2 + 20 = 99.2 from that centre, past the radius of 96; at (60, 60)
// it reaches 70.9, within 96 - 8.05.
INSTANTIATE_TEST_SUITE_P(
    Footprints, ClearanceTest,
    ::testing::Values(
        ClearanceCase{"a button in the middle", Screen::Notch, {540, 1000}, {112, 112}, 0, true},
        ClearanceCase{"a corner past the rounded corner", Screen::Notch, {60, 60}, {50, 50}, 0, false},
        ClearanceCase{"inside the corner's curve", Screen::Notch, {80, 80}, {30, 30}, 0, true},
        ClearanceCase{"within the margin of the left edge", Screen::Notch, {54, 550}, {50, 50}, 0, false},
        ClearanceCase{"just beyond the margin of the left edge", Screen::Notch, {59, 550}, {50, 50}, 0, true},
        ClearanceCase{"off the screen", Screen::Notch, {-20, 550}, {50, 50}, 0, false},
        ClearanceCase{"under the notch", Screen::Notch, {550, 2280}, {50, 25}, 0, false},
        ClearanceCase{"within the margin of the notch", Screen::Notch, {225, 2250}, {50, 25}, 0, false},
        ClearanceCase{"beside the notch beyond the margin", Screen::Notch, {215, 2250}, {50, 25}, 0, true},
        ClearanceCase{"a turning ring touching the edge", Screen::Notch, {160, 248}, {159.6f, 159.6f}, 10, false},
        ClearanceCase{"a turning ring moved in", Screen::Notch, {170, 248}, {159.6f, 159.6f}, 10, true},
        ClearanceCase{"a turning ring whose box leaves the screen", Screen::Notch, {200, 600}, {150, 150}, 45, true},
        ClearanceCase{"a turning ring in the corner's curve", Screen::Notch, {40, 40}, {20, 20}, 30, false},
        ClearanceCase{"a turning ring inside the corner's curve", Screen::Notch, {60, 60}, {20, 20}, 30, true},
        ClearanceCase{"a turning ring under the notch", Screen::Notch, {540, 2150}, {100, 100}, 30, false},
        ClearanceCase{"a plain screen's edge", Screen::Plain, {50, 50}, {50, 50}, 0, true},
        ClearanceCase{"a plain screen, past its corner", Screen::Plain, {20, 20}, {50, 50}, 0, true}),
    testing_support::LabelName{});

// A plain TEST may share the fixture's name, because the parameterised cases run under
// Footprints/ClearanceTest. 254 dpi is 10 pixels to the millimetre, so half a millimetre is 5.
TEST(ClearanceTest, MarginFollowsTheDensity) {
  PlatformInfo platform;
  platform.dpi = 254.0f;
  EXPECT_FLOAT_EQ(ClearanceMargin(platform), 5.0f);
  // An unusable density has to give a margin of zero. A NaN passed on would make every later
  // comparison with the margin false.
  platform.dpi = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(ClearanceMargin(platform), 0.0f);
}

TEST(ClearanceTest, CornersThatAreNotNumbersAreNeverClearOfAShapedScreen) {
  UiFootprint footprint;
  // One scalar fills both components, so the first corner is NaN in x and y while the other three
  // are ordinary points; a single bad corner is enough to refuse the footprint.
  footprint.corners = {Vec2(std::numeric_limits<float>::quiet_NaN()), Vec2(0.0f), Vec2(10.0f), Vec2(0.0f, 10.0f)};
  EXPECT_FALSE(ClearOfScreenShape(footprint, ScreenOf(Screen::Notch)));
  EXPECT_TRUE(ClearOfScreenShape(footprint, ScreenOf(Screen::Plain)));
}

struct OverlapCase {
  const char* label;
  PixelRect other;  // against a 100 x 100 square at the origin
  bool overlap;
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Asked in both orders, since neither rectangle is special and the answer must not depend on which
// comes first.
TEST_P(OverlapTest, SharesMoreThanASliver) {
  const PixelRect square{0.0f, 0.0f, 100.0f, 100.0f};
  EXPECT_EQ(RectsOverlap(square, GetParam().other), GetParam().overlap);
  EXPECT_EQ(RectsOverlap(GetParam().other, square), GetParam().overlap);
}

// An overlap needs a shared stretch on both axes: "beside" shares the full height and "above" the
// full width, and neither counts. The tolerance lies between the two thin rows, as 0.4 of a pixel
// shared is ignored and 1 pixel is not.
INSTANTIATE_TEST_SUITE_P(
    Rects, OverlapTest,
    ::testing::Values(OverlapCase{"a corner over the corner", {90.0f, 90.0f, 50.0f, 50.0f}, true},
                      OverlapCase{"inside", {40.0f, 40.0f, 10.0f, 10.0f}, true},
                      OverlapCase{"touching the right edge", {100.0f, 0.0f, 50.0f, 100.0f}, false},
                      OverlapCase{"a rounding's sliver", {99.6f, 0.0f, 50.0f, 100.0f}, false},
                      OverlapCase{"a pixel over the top", {0.0f, 99.0f, 100.0f, 50.0f}, true},
                      OverlapCase{"beside, level with it", {150.0f, 0.0f, 50.0f, 100.0f}, false},
                      OverlapCase{"above, across it", {-50.0f, 120.0f, 200.0f, 10.0f}, false},
                      OverlapCase{"nothing left of it", {50.0f, 50.0f, 0.0f, 0.0f}, false}),
    testing_support::LabelName{});

TEST(OverlapTest, AViewportCutsWhatItShows) {
  const PixelRect viewport{0.0f, 0.0f, 100.0f, 100.0f};
  // The rectangle runs to x = 150 and y = 180 and is cut at 100, leaving 50 by 20. The expected
  // value is in parentheses because the macro would otherwise split it at the commas inside the
  // braces.
  EXPECT_EQ(ClipRect(PixelRect{50.0f, 80.0f, 100.0f, 100.0f}, viewport), (PixelRect{50.0f, 80.0f, 50.0f, 20.0f}));
  // Wholly above the viewport, the cut would have a height of 100 - 150 = -50; the result has to
  // be the empty rectangle instead.
  EXPECT_EQ(ClipRect(PixelRect{0.0f, 150.0f, 100.0f, 100.0f}, viewport), PixelRect{});
  // A square standing on its point, with its corners at the middles of the sides of the expected
  // box, so each corner settles one side of the bounds.
  UiFootprint turned{{Vec2(50.0f, 0.0f), Vec2(0.0f, 50.0f), Vec2(50.0f, 100.0f), Vec2(100.0f, 50.0f)}};
  EXPECT_EQ(FootprintBounds(turned), (PixelRect{0.0f, 0.0f, 100.0f, 100.0f}));
  // Comparisons with NaN are false, so a minimum or maximum could pass over this corner and leave
  // a believable box; the bounds must come out empty.
  turned.corners[2].x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(FootprintBounds(turned), PixelRect{});
}

}  // namespace
}  // namespace lagoon
