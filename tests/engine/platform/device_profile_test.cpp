// Device shapes: every profile is a sound phone shape, a profile follows the screen it is
// shown on, a given safe area replaces the profile's, and the X,Y,W,H text.
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/device_profile.h"
#include "tests/support/case_name.h"

namespace lagoon {
namespace {

// Checks the table of device profiles for sound geometry, then drives ApplyScreenShape, which
// fills a PlatformInfo from a ScreenShape and the size of the screen in use. Lengths come out
// scaled by the ratio between that size and the one the shape was measured in. The last part runs
// short texts through ParsePixelRect from a table of cases.
TEST(DeviceProfiles, EachHasASafeAreaInsideItsScreenAndCutOutsOutsideTheSafeArea) {
  ASSERT_GE(DeviceProfiles().size(), 4u);
  for (const DeviceProfile& p : DeviceProfiles()) {
    SCOPED_TRACE(std::string(p.name));
    // The look-up must return the very entry in the table, not an equal one, so two profiles
    // sharing a name would fail here.
    EXPECT_EQ(FindDeviceProfile(p.name), &p);
    EXPECT_GT(p.dpi, 0.0f);
    const PixelRect& safe = p.safe_area;
    EXPECT_GE(safe.x, 0.0f);
    EXPECT_GE(safe.y, 0.0f);
    EXPECT_LE(safe.x + safe.width, p.screen_size.x);
    EXPECT_LE(safe.y + safe.height, p.screen_size.y);
    for (const ScreenCutout& cutout : p.cutouts) {
      // Only the y ranges are compared: a cut-out must end where the safe area starts or begin
      // where it ends. Touching edges pass; a cut-out beside the safe area at the same height does
      // not.
      const bool below = cutout.rect.y + cutout.rect.height <= safe.y;
      const bool above = cutout.rect.y >= safe.y + safe.height;
      EXPECT_TRUE(below || above);
    }
  }
  EXPECT_EQ(FindDeviceProfile("phablet"), nullptr);
  EXPECT_NE(DeviceProfileTable().find("punch-hole"), std::string::npos);
}

TEST(DeviceProfiles, TheShapeScalesWithTheScreenItIsShownOn) {
  const DeviceProfile* notch = FindDeviceProfile("notch");
  ASSERT_NE(notch, nullptr);
  PlatformInfo platform;
  // Half the profile's own size gives a factor of exactly 0.5, so the floats below can be compared
  // for equality.
  ApplyScreenShape(ScreenShape{notch, std::nullopt, notch->screen_size}, notch->screen_size * 0.5f, platform);
  EXPECT_EQ(platform.screen_size, notch->screen_size * 0.5f);
  EXPECT_EQ(platform.safe_area.y, notch->safe_area.y * 0.5f);
  EXPECT_EQ(platform.safe_area.height, notch->safe_area.height * 0.5f);
  ASSERT_EQ(platform.cutouts.size(), notch->cutouts.size());
  EXPECT_EQ(platform.cutouts[0].rect.x, notch->cutouts[0].rect.x * 0.5f);
  EXPECT_EQ(platform.cutouts[0].corner_radius, notch->cutouts[0].corner_radius * 0.5f);
  EXPECT_EQ(platform.screen_corner_radius, notch->screen_corner_radius * 0.5f);
  // Back to a plain screen: nothing of the notch stays behind.
  ApplyScreenShape(ScreenShape{}, Vec2(800, 600), platform);
  // The same PlatformInfo is used again, so a shape without a profile has to clear the cut-outs
  // and corner radius, not merely leave them alone.
  EXPECT_TRUE(platform.cutouts.empty());
  EXPECT_EQ(platform.screen_corner_radius, 0.0f);
  EXPECT_EQ(SafeAreaOf(platform), (PixelRect{0, 0, 800, 600}));
}

TEST(DeviceProfiles, AGivenSafeAreaReplacesTheProfilesInItsOwnPixels) {
  PlatformInfo platform;
  // The area is given in pixels of a 1536x2048 screen and applied to one of 768x1024, so y 100
  // becomes 50 and height 1848 becomes 924.
  const ScreenShape shape{FindDeviceProfile("tablet"), PixelRect{0, 100, 1536, 1848}, Vec2(1536, 2048)};
  ApplyScreenShape(shape, Vec2(768, 1024), platform);
  EXPECT_EQ(platform.safe_area, (PixelRect{0, 50, 768, 924}));
}

struct RectText {
  const char* name;
  const char* text;
  std::optional<PixelRect> expected;
};

class PixelRectText : public ::testing::TestWithParam<RectText> {};

TEST_P(PixelRectText, ReadsFourNumbersOrNothing) { EXPECT_EQ(ParsePixelRect(GetParam().text), GetParam().expected); }

// The position may be zero but not negative, while a width of zero is refused. Blanks around a
// number are allowed, and "nan" is refused although common number parsers accept it.
INSTANTIATE_TEST_SUITE_P(
    Texts, PixelRectText,
    ::testing::Values(RectText{"whole numbers", "0,100,1080,2140", PixelRect{0, 100, 1080, 2140}},
                      RectText{"fractions and spaces", " 0.5, 1 ,2.25,3", PixelRect{0.5f, 1, 2.25f, 3}},
                      RectText{"three numbers", "0,100,1080", std::nullopt},
                      RectText{"five numbers", "0,1,2,3,4", std::nullopt},
                      RectText{"negative", "-1,0,10,10", std::nullopt},
                      RectText{"empty size", "0,0,0,10", std::nullopt},
                      RectText{"not a number", "0,0,nan,10", std::nullopt},
                      RectText{"empty", "", std::nullopt}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon
