// The test ad network's ads as the GL renderer draws them over the game: the marked banner
// where its layout puts it, the full-screen ad over everything with its close control.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ads/ad_layout.h"
#include "engine/ads/test_ad_network.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "tests/engine/backends/gl/gl_frame_fixture.h"

namespace lagoon {
namespace {

// Renders a scene whose services point at a test ad network and reads single pixels back to see
// what the ads put over the game. Each test takes a pixel of the plain frame first, then compares
// the same or a nearby place with an ad showing and again after it is gone. Colours are checked by
// wide bounds, while places without an ad must match the plain frame exactly. The network's clock
// moves only while an ad loads.
class AdViewPassTest : public GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    // A skip or fatal failure in the base SetUp does not end this one, so it has to stop here
    // itself.
    if (IsSkipped() || HasFatalFailure()) return;
    Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
    ASSERT_TRUE(started) << started.Error();
    renderer_ = std::move(*started);
    renderer_->Resize(kWidth, kHeight);
    scene_ = std::make_unique<Scene>(log_);
    // The scene keeps only a pointer to the fixture's network, so the scene must go first;
    // TearDown sees to that.
    scene_->GetServices().ads = &network_;
    scene_->GetServices().platform.screen_size = Vec2(kWidth, kHeight);
    scene_->GetServices().platform.dpi = 160.0f;  // one pixel per dp
  }
  // Undoes SetUp in reverse, before the base fixture's own teardown. After an early return both
  // pointers are null, and the resets do nothing.
  void TearDown() override {
    scene_.reset();
    renderer_.reset();
    GlFrameTest::TearDown();
  }
  // Jumps the clock over the whole latency in one step and delivers the answer, leaving the ad
  // ready to draw.
  AdHandle Loaded(AdHandle ad) {
    network_.Load(ad, AdRequest{});
    now_ += network_.Latency();
    network_.Advance(now_);
    network_.DeliverEvents();
    return ad;
  }
  // The frame's pixel at (x, y), y from the bottom as ads are laid out.
  glm::ivec3 Pixel(int x, int y_from_bottom) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(renderer_->ReadPixels(width, height, rgba));
    // The pixels are read back with the top row first, so y = 0 is the last row, kHeight - 1.
    const size_t row = static_cast<size_t>(kHeight - 1 - y_from_bottom);
    const uint8_t* p = &rgba[(row * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  }
  AdScreen Screen() const { return AdScreenOf(scene_->GetServices().platform); }

  TestAdNetwork network_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Scene> scene_;
  double now_ = 0.0;
};

TEST_F(AdViewPassTest, TheBannerIsDrawnMarkedWhereItsLayoutSaysOnlyOnceLoadedAndShown) {
  const AdHandle banner = network_.CreateBanner("unit", AdSize::MediumRectangle(), AdPosition::Bottom);
  network_.Show(banner);
  renderer_->Render(*scene_);
  // Read at one height but compared with others below, so it relies on the empty scene having one
  // colour along this part of the column.
  const glm::ivec3 plain = Pixel(kWidth / 2, 1);
  const int plain_calls = renderer_->DrawCalls();

  // Loading alone brings the banner up, as the earlier Show still holds.
  Loaded(banner);
  renderer_->Render(*scene_);
  EXPECT_GT(renderer_->DrawCalls(), plain_calls);
  const AdRect frame = BannerFrame(AdSize::MediumRectangle(), AdPosition::Bottom, Screen());
  // The pixel checked above the banner lies 3 above its top and must still be inside the frame.
  ASSERT_LT(frame.max.y, static_cast<float>(kHeight) - 4.0f) << "the banner must leave sky above it";
  const glm::ivec3 edge = Pixel(0, kHeight / 8);  // the left edge, low in the banner
  // High red and green with little blue: the yellowish mark of a test ad.
  EXPECT_GT(edge.x, 200);
  EXPECT_GT(edge.y, 150);
  EXPECT_LT(edge.z, 120);
  const glm::ivec3 inside = Pixel(kWidth / 2, 5);  // under its labels
  EXPECT_LT(inside.x + inside.y + inside.z, plain.x + plain.y + plain.z - 150) << "dark over the light sky";
  const glm::ivec3 above = Pixel(kWidth / 2, static_cast<int>(frame.max.y) + 3);
  EXPECT_EQ(above, plain) << "nothing drawn above the banner";

  network_.Hide(banner);
  renderer_->Render(*scene_);
  EXPECT_EQ(Pixel(kWidth / 2, 5), plain);
}

TEST_F(AdViewPassTest, AFullScreenAdCoversTheWholeScreenWithItsCloseControl) {
  renderer_->Render(*scene_);
  const glm::ivec3 plain = Pixel(4, kHeight / 2);
  const AdHandle video = Loaded(network_.CreateRewarded("unit"));
  network_.Show(video);
  renderer_->Render(*scene_);
  const glm::ivec3 covered = Pixel(4, kHeight / 2);
  EXPECT_LT(covered.x + covered.y + covered.z, (plain.x + plain.y + plain.z) / 3) << "a dark backdrop";
  EXPECT_GT(covered.z, covered.x) << "the game shows through a little";
  const AdRect close = CloseControl(Screen());
  // With y running up, min is the control's lower left corner, which lies on its edge.
  const glm::ivec3 control = Pixel(static_cast<int>(close.min.x), static_cast<int>(close.min.y));
  EXPECT_GT(control.x, 200) << "the close control's marked edge";

  // No clock step or event delivery follows: closing alone takes the ad out of the next frame.
  ASSERT_TRUE(network_.CloseShowing());
  renderer_->Render(*scene_);
  EXPECT_EQ(Pixel(4, kHeight / 2), plain);
}

}  // namespace
}  // namespace lagoon
