// Controls a finger can hit: on each phone shape, played as the window plays it (the game in
// its portrait frame), every button shown is at least 7 mm a side on the device's density,
// and the test video's close control can be pressed over 7 mm while drawn at most an eighth
// of the width.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/session.h"
#include "engine/ads/ad_layout.h"
#include "engine/base/play_frame.h"
#include "engine/platform/device_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/game_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

constexpr float kMmPerInch = 25.4f;
constexpr float kLeastMm = 7.0f;

struct ShapeCase {
  const char* device;
  Vec2 window;  // the drawable the window gives the game, in pixels
};

TEST(ControlSizeTest, EveryShownButtonAndTheVideosCloseAreAFingerWideOnEachShape) {
  const ShapeCase cases[] = {
      {"notch", Vec2(1080, 2340)},      {"punch-hole", Vec2(1080, 2400)}, {"tablet", Vec2(1536, 2048)},
      {"plain", Vec2(1080, 1920)},      {"tablet", Vec2(768, 1024)},      {"notch", Vec2(540, 1170)},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " in a " + std::to_string(static_cast<int>(c.window.x)) + "x" +
                 std::to_string(static_cast<int>(c.window.y)) + " window");
    const DeviceProfile* profile = FindDeviceProfile(c.device);
    ASSERT_NE(profile, nullptr);
    ScopedTempDir dir("lagoon_control_size");
    SessionOptions options;
    options.assets_dir = LAGOON_ASSETS_DIR;
    options.data_dir = dir.Path();
    options.clock = testing::kStartClock;
    options.language_code = "en";
    options.device = profile;
    const PlayFrame frame = FitPlayFrame(static_cast<int>(c.window.x), static_cast<int>(c.window.y));
    options.screen_size = Vec2(frame.width, frame.height);
    Result<std::unique_ptr<Session>> made = Session::Create(options);
    ASSERT_TRUE(made) << made.Error();
    Session& session = **made;
    session.Frames(240);  // past the entrance, the layout settled
    const PlatformInfo& platform = session.GetScene().GetServices().platform;
    // The window's pixels are the device's, scaled by the side the frame keeps whole.
    const float device_dpi = profile->dpi * c.window.y / profile->screen_size.y;
    ASSERT_NEAR(platform.dpi, device_dpi, 0.01f) << "the game is told another density than the device's";
    const float px_per_mm = device_dpi / kMmPerInch;
    int measured = 0;
    for (GameObject* object : session.GetScene().AllObjects()) {
      // Hidden ones too (the sub-menus, the panels): their layout is the one they open with.
      if (object->GetComponent<Button>() == nullptr) continue;
      const auto* rect = object->GetComponent<RectTransform>();
      if (rect == nullptr) continue;
      const auto corners = rect->WorldCorners();
      const float width = std::abs(corners[2].x - corners[0].x);
      const float height = std::abs(corners[2].y - corners[0].y);
      ++measured;
      EXPECT_GE(std::min(width, height) / px_per_mm, kLeastMm)
          << object->Path() << " is " << width / px_per_mm << " x " << height / px_per_mm << " mm";
    }
    EXPECT_GE(measured, 4) << "the command buttons were not found";
    const AdScreen screen = AdScreenOf(platform);
    const AdRect drawn = CloseControl(screen);
    const AdRect target = CloseTarget(screen);
    EXPECT_LE(drawn.max.x - drawn.min.x, 0.12f * screen.size.x + 0.01f);
    EXPECT_GE((target.max.x - target.min.x) / px_per_mm, kLeastMm - 0.01f);
    EXPECT_GE((target.max.y - target.min.y) / px_per_mm, kLeastMm - 0.01f);
  }
}

// A small window at a high density: the close is drawn a corner's size, not a quarter of
// the screen, and still takes a finger's press.
TEST(ControlSizeTest, TheCloseOfASmallDenseScreenIsACornerAndAFingerWide) {
  const AdScreen screen{Vec2(360.0f, 640.0f), 420.0f / 160.0f};
  const AdRect drawn = CloseControl(screen);
  EXPECT_LE(drawn.max.x - drawn.min.x, 0.12f * 360.0f + 0.01f);
  const AdRect target = CloseTarget(screen);
  const float px_per_mm = 420.0f / kMmPerInch;
  EXPECT_GE((target.max.x - target.min.x) / px_per_mm, kLeastMm - 0.01f);
  EXPECT_TRUE(target.Contains((drawn.min + drawn.max) * 0.5f));
  EXPECT_LE(target.max.x, 360.0f);
  EXPECT_LE(target.max.y, 640.0f);
}

}  // namespace
}  // namespace lagoon
