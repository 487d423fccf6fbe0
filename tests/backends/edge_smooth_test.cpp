// Edge smoothing without multisampling: when the renderer chooses it, and that a hard edge
// drawn in software GL comes out with pixels between its two sides.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/gl/edge_smooth_pass.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "tests/backends/gl_frame_fixture.h"

namespace lagoon {
namespace {

struct SmoothingCase {
  int samples;
  bool allowed;
  bool smoothed;
};

TEST(EdgeSmoothingChoiceTest, OnlyWhereNothingMultisamplesAndNotTurnedOff) {
  const SmoothingCase cases[] = {
      {0, true, true}, {-1, true, true}, {2, true, false}, {4, true, false}, {0, false, false}, {4, false, false},
  };
  for (const SmoothingCase& c : cases) {
    EXPECT_EQ(WantsEdgeSmoothing(c.samples, c.allowed), c.smoothed) << c.samples << " samples, allowed " << c.allowed;
  }
}

class EdgeSmoothTest : public GlFrameTest {
 protected:
  // A red square turned 30 degrees, unlit, filling the middle of the sky.
  void Build(Scene& scene) {
    scene.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
    GameObject& eye = scene.CreateObject("Camera");
    eye.SetTag(Camera::kMainTag);
    eye.AddComponent<Camera>();
    GameObject& square = scene.CreateObject("Square");
    square.SetPosition(Vec3(0.0f, 0.0f, 6.0f));
    square.SetEuler(Vec3(0.0f, 0.0f, 30.0f));
    auto* look = square.AddComponent<MeshRenderer>();
    look->mesh = "cube";
    look->color = Vec3(1.0f, 0.0f, 0.0f);
    look->material = "unlit";
    scene.Step(1.0 / 60.0);
  }

  // Of the rows across the square, how many show a pixel between red and the sky where one
  // turns into the other.
  int SmoothedRows(const std::vector<uint8_t>& rgba, int& rows) {
    auto pixel = [&](int x, int y) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
      return glm::ivec3(p[0], p[1], p[2]);
    };
    rows = 0;
    int smoothed = 0;
    for (int y = kHeight / 2 - 8; y <= kHeight / 2 + 8; ++y) {
      ++rows;
      const glm::ivec3 sky = pixel(0, y);
      for (int x = 1; x < kWidth; ++x) {
        const glm::ivec3 c = pixel(x, y);
        if (c.x < 235 && c.x > 20 && c.y < sky.y - 15 && c.y > 15) {
          ++smoothed;
          break;
        }
      }
    }
    return smoothed;
  }
};

TEST_F(EdgeSmoothTest, OnByDefaultWithoutSamplesAndOffWithThem) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  auto* renderer = dynamic_cast<GlRenderer*>(started->get());
  ASSERT_NE(renderer, nullptr);
  renderer->SetSamples(0);
  EXPECT_TRUE(renderer->SmoothsEdges());
  renderer->SetEdgeSmoothing(false);
  EXPECT_FALSE(renderer->SmoothsEdges());
  renderer->SetEdgeSmoothing(true);
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (max_samples >= 2) {
    renderer->SetSamples(2);
    EXPECT_FALSE(renderer->SmoothsEdges()) << "multisampled edges smoothed twice";
  }
}

TEST_F(EdgeSmoothTest, AHardDiagonalEdgeGetsPixelsBetweenItsSides) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  std::unique_ptr<Renderer> renderer = std::move(*started);
  Scene scene(log_);
  Build(scene);
  renderer->SetSamples(0);
  renderer->Resize(kWidth, kHeight);
  int width = 0, height = 0, rows = 0;
  std::vector<uint8_t> rgba;

  // Unsmoothed, every pixel is red or the sky: the fixture shows the stair steps.
  renderer->SetEdgeSmoothing(false);
  renderer->Render(scene);
  ASSERT_TRUE(renderer->ReadPixels(width, height, rgba));
  EXPECT_EQ(SmoothedRows(rgba, rows), 0) << "the hard edge already has pixels between its sides";

  renderer->SetEdgeSmoothing(true);
  renderer->Render(scene);
  ASSERT_TRUE(renderer->ReadPixels(width, height, rgba));
  const int smoothed = SmoothedRows(rgba, rows);
  EXPECT_GE(smoothed, rows * 3 / 4) << smoothed << " of " << rows << " rows show a smoothed edge";
  // The square's inside and the sky far from it are left as they were.
  auto red_at = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4]; };
  EXPECT_GT(red_at(kWidth / 2, kHeight / 2), 240);
}

}  // namespace
}  // namespace lagoon
