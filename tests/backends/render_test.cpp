// Rendering: the particle simulation and, when a GL context can be made, a real frame read
// back from the window. The meshes and their deformation have tests of their own.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/particle_sim.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_library.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "tests/support/require_all.h"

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

// Opens a hidden window with a GL 3.3 core context if this machine can; skips otherwise.
class GlFrameTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 160;

  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Software GL's driver frees and keeps memory in ways the sanitizer reports as ours; the
    // normal build runs these, and the window smoke test runs the GL paths under it.
    GTEST_SKIP() << "GL driver under the address sanitizer";
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) LAGOON_SKIP_OR_FAIL("no video: " << SDL_GetError());
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) LAGOON_SKIP_OR_FAIL("no window: " << SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) LAGOON_SKIP_OR_FAIL("no GL 3.3 context: " << SDL_GetError());
    assets_ = fs::temp_directory_path() / ("lagoon_render_test_" + std::to_string(::getpid()));
    fs::create_directories(assets_);
    RegisterEngineMeshes(meshes_);
  }
  void TearDown() override {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!assets_.empty()) fs::remove_all(assets_);
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool video_ = false;
  fs::path assets_;
  MeshLibrary meshes_;
  Log log_;
};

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

}  // namespace
}  // namespace lagoon
