// Rendering: the particle simulation and, when a GL context can be made, real frames read
// back from the window (a whole one, and one in a portrait frame with smoothed edges). The
// meshes and their deformation have tests of their own.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/play_frame.h"
#include "engine/render/camera.h"
#include "engine/render/gl/particle_sim.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_library.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "tests/backends/gl_frame_fixture.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// [Particles]

TEST(ParticleSimTest, SameAgeSamePictureAndOnlyTheLiveOnes) {
  ParticleLook look;
  look.rate = 20.0f;
  look.lifetime = 0.5f;
  std::vector<ParticleInstance> first(kMaxParticlesPerSystem), second(kMaxParticlesPerSystem);
  const Vec3 origin(1.0f, 2.0f, 3.0f);
  const size_t count = SimulateParticles(look, origin, Vec3(0, 1, 0), 2.0f, first);
  EXPECT_EQ(SimulateParticles(look, origin, Vec3(0, 1, 0), 2.0f, second), count);
  EXPECT_GE(count, 9u);
  EXPECT_LE(count, 11u);  // rate x lifetime, give or take one at the ends
  for (size_t i = 0; i < count; ++i) {
    ExpectNear(first[i].position, second[i].position, 0.0f);
    EXPECT_GE(first[i].color.w, 0.0f);
    EXPECT_LE(first[i].color.w, 1.0f);
  }
  // A spray leaves upwards.
  const size_t young = SimulateParticles(look, origin, Vec3(0, 1, 0), 0.1f, first);
  ASSERT_GT(young, 0u);
  EXPECT_GT(first[0].position.y, origin.y);

  // Nothing before it starts, without a rate or life, or with nowhere to write.
  EXPECT_EQ(SimulateParticles(look, origin, Vec3(0, 1, 0), -1.0f, first), 0u);
  EXPECT_EQ(SimulateParticles(look, origin, Vec3(0, 1, 0), std::nanf(""), first), 0u);
  EXPECT_EQ(SimulateParticles(look, origin, Vec3(0, 1, 0), 2.0f, std::span<ParticleInstance>()), 0u);
  ParticleLook off = look;
  off.rate = 0.0f;
  EXPECT_EQ(SimulateParticles(off, origin, Vec3(0, 1, 0), 2.0f, first), 0u);
  // A long-playing, dense system is capped by the room given.
  ParticleLook dense = look;
  dense.rate = 1000.0f;
  dense.lifetime = 5.0f;
  EXPECT_EQ(SimulateParticles(dense, origin, Vec3(0, 0, 0), 1e6f, std::span(first).first(8)), 8u);
}

TEST(ParticleSimTest, RingSpreadsFlatAroundItsCentre) {
  ParticleLook look;
  look.shape = "ring";
  look.spread = 0.5f;
  look.speed = 1.0f;
  std::vector<ParticleInstance> out(kMaxParticlesPerSystem);
  const Vec3 origin(0.0f, 2.3f, 0.0f);
  const size_t count = SimulateParticles(look, origin, Vec3(0, 1, 0), 1.0f, out);
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_NEAR(out[i].position.y, origin.y, 0.06f);
    EXPECT_GE(glm::length(Vec2(out[i].position.x, out[i].position.z)), 0.5f - 1e-4f);
    EXPECT_FLOAT_EQ(out[i].shape, static_cast<float>(ParticleShape::Ring));
  }
}

// [GL]

TEST(GlRendererTest, RefusesWithoutAContext) {
  Log log;
  const Result<std::unique_ptr<Renderer>> renderer = CreateGlRenderer(fs::temp_directory_path(), MeshLibrary(), log);
  EXPECT_FALSE(renderer);
  EXPECT_NE(renderer.Error().find("context"), std::string::npos) << renderer.Error();
}

TEST_F(GlFrameTest, MissingAssetsFolderIsNamed) {
  const Result<std::unique_ptr<Renderer>> renderer = CreateGlRenderer(assets_ / "nowhere", meshes_, log_);
  EXPECT_FALSE(renderer);
  EXPECT_NE(renderer.Error().find("nowhere"), std::string::npos) << renderer.Error();
}

TEST_F(GlFrameTest, DrawsSkyMeshesAndWaterAndReadsThemBackTopRowFirst) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  std::unique_ptr<Renderer> renderer = std::move(*started);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  EXPECT_FALSE(renderer->ReadPixels(width, height, rgba));  // nothing drawn yet

  Scene scene(log_);
  scene.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
  GameObject& eye = scene.CreateObject("Camera");
  eye.SetTag(Camera::kMainTag);
  eye.AddComponent<Camera>();
  // A red cube straight ahead, in the lower half of the view; water below the horizon.
  GameObject& cube = scene.CreateObject("Cube");
  cube.SetPosition(Vec3(0.0f, -1.0f, 6.0f));
  auto* box = cube.AddComponent<MeshRenderer>();
  box->mesh = "cube";
  box->color = Vec3(1.0f, 0.0f, 0.0f);
  box->material = "unlit";
  GameObject& sea = scene.CreateObject("Sea");
  sea.SetPosition(Vec3(0.0f, -3.0f, 20.0f));
  sea.SetLocalScale(Vec3(10.0f, 1.0f, 10.0f));
  auto* water = sea.AddComponent<MeshRenderer>();
  water->mesh = "water";
  water->material = "water";
  GameObject& unknown = scene.CreateObject("Teapot");
  unknown.AddComponent<MeshRenderer>()->mesh = "teapot";
  scene.Step(1.0 / 60.0);

  renderer->Resize(kWidth, kHeight);
  renderer->Render(scene);
  EXPECT_EQ(renderer->DrawCalls(), 3);  // sky, cube, water; the unknown mesh is skipped
  ASSERT_TRUE(renderer->ReadPixels(width, height, rgba));
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
  auto pixel = [&](int x, int y) {  // y from the top
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  const glm::ivec3 sky = pixel(kWidth / 2, 2);
  EXPECT_GT(sky.z, sky.x);  // blue above
  // The cube is at the centre of the screen, a little lower: 1 unit down at 6 ahead.
  const Vec3 on_screen = eye.GetComponent<Camera>()->WorldToScreenPoint(cube.Position());
  const glm::ivec3 red = pixel(static_cast<int>(on_screen.x), kHeight - 1 - static_cast<int>(on_screen.y));
  EXPECT_GT(red.x, 200);
  EXPECT_LT(red.y, 60);
  const glm::ivec3 sea_pixel = pixel(kWidth / 2, kHeight - 3);
  EXPECT_GT(sea_pixel.z, sea_pixel.x);  // water at the bottom is bluish, not the cube
  EXPECT_NE(log_.Lines().back().find("teapot"), std::string::npos);
}

// In a frame narrower than the drawable the scene is drawn inside the frame only, the sides
// are one quiet colour, and with multisampling asked for (where the driver offers it) the
// models' edges are smoothed: a tilted red square shows pixels between red and the sky.
TEST_F(GlFrameTest, DrawsInItsFrameWithAQuietBorderAndSmoothEdges) {
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (max_samples < 2) LAGOON_SKIP_OR_FAIL("the driver offers no multisampling");
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  std::unique_ptr<Renderer> renderer = std::move(*started);

  const PlayFrame frame{24, 0, 48, kHeight};
  Scene scene(log_);
  scene.GetServices().platform.screen_size = Vec2(frame.width, frame.height);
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

  renderer->SetSamples(4);  // asked for, so software GL multisamples too
  renderer->Resize(kWidth, kHeight);
  renderer->SetFrame(frame);
  renderer->Render(scene);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(renderer->ReadPixels(width, height, rgba));
  ASSERT_EQ(width, kWidth);
  auto pixel = [&](int x, int y) {  // y from the top
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  const glm::ivec3 border = pixel(0, 0);
  int busy_border = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x : {0, 10, frame.x - 1, frame.x + frame.width, kWidth - 1}) busy_border += pixel(x, y) != border ? 1 : 0;
  }
  EXPECT_EQ(busy_border, 0) << "something was drawn beside the frame";
  const glm::ivec3 centre = pixel(frame.x + frame.width / 2, kHeight / 2);
  EXPECT_GT(centre.x, 240);  // the square, in the middle of the frame
  EXPECT_LT(centre.y, 20);

  // Rows across the square: where the sky turns to red, some pixels lie between the two.
  int rows = 0, smoothed = 0;
  for (int y = kHeight / 2 - 8; y <= kHeight / 2 + 8; ++y) {
    ++rows;
    for (int x = frame.x; x < frame.x + frame.width; ++x) {
      const glm::ivec3 c = pixel(x, y);
      const bool between = c.x < 235 && c.x > 20 && c.y < pixel(frame.x, y).y - 15 && c.y > 15;
      if (between) {
        ++smoothed;
        break;
      }
    }
  }
  EXPECT_GE(smoothed, rows / 2) << smoothed << " of " << rows << " rows show a smoothed edge";
}

}  // namespace
}  // namespace lagoon
