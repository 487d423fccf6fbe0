// Rendering: the procedural meshes, the pose maths the vertex shader shares, the particle
// simulation, and, when a GL context can be made, a real frame read back from the window.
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
#include "engine/render/meshes.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// [Meshes]

TEST(MeshesTest, EveryNamedMeshIsAWellFormedTriangleList) {
  MeshData mesh;
  for (std::string_view name : MeshNames()) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(BuildMesh(name, mesh));
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      ASSERT_GE(glm::min(v.color.x, glm::min(v.color.y, v.color.z)), 0.0f);
      ASSERT_LE(glm::max(v.color.x, glm::max(v.color.y, v.color.z)), 1.0f);
      ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh.bounds_min)));
      ASSERT_TRUE(glm::all(glm::lessThanEqual(v.position, mesh.bounds_max)));
    }
  }
}

TEST(MeshesTest, SizesMatchWhatTheSceneExpects) {
  struct Case {
    const char* name;
    Vec3 min_size, max_size;  // extent of the bounds, per axis
  };
  const Case cases[] = {
      {"dolphin", {0.9f, 0.9f, 2.4f}, {1.5f, 1.4f, 2.7f}},  // flippers give the width, flukes the length
      {"fish", {0.1f, 0.1f, 0.4f}, {0.3f, 0.3f, 0.6f}},
      {"ball", {0.69f, 0.69f, 0.69f}, {0.71f, 0.71f, 0.71f}},
      {"swim_ring", {1.15f, 0.27f, 1.15f}, {1.2f, 0.29f, 1.2f}},
      {"wave", {1.5f, 2.9f, 29.9f}, {2.2f, 3.1f, 30.1f}},
      {"water", {9.99f, 0.0f, 9.99f}, {10.01f, 0.0f, 10.01f}},
      {"plane", {9.99f, 0.0f, 9.99f}, {10.01f, 0.0f, 10.01f}},
      {"cube", {0.99f, 0.99f, 0.99f}, {1.01f, 1.01f, 1.01f}},
      {"sphere", {0.99f, 0.99f, 0.99f}, {1.01f, 1.01f, 1.01f}},
  };
  MeshData mesh;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BuildMesh(c.name, mesh));
    const Vec3 size = mesh.bounds_max - mesh.bounds_min;
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(size, c.min_size))) << size.x << " " << size.y << " " << size.z;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(size, c.max_size))) << size.x << " " << size.y << " " << size.z;
  }
}

TEST(MeshesTest, DolphinHeadIsForwardWithTheFinOnTopAndTheBallIsARoundSphere) {
  MeshData dolphin;
  ASSERT_TRUE(BuildMesh("dolphin", dolphin));
  // The snout tip is where the mouth point sits, in front; the flukes are behind.
  EXPECT_NEAR(dolphin.bounds_max.z, 1.2f, 0.05f);
  EXPECT_LT(dolphin.bounds_min.z, -1.2f);
  const MeshVertex* top = &dolphin.vertices.front();
  for (const MeshVertex& v : dolphin.vertices) {
    if (v.position.y > top->position.y) top = &v;
  }
  EXPECT_GT(top->position.y, 0.6f);  // the dorsal fin rises above the back
  EXPECT_LT(top->position.z, 0.0f);  // and sweeps backwards

  MeshData ball;
  ASSERT_TRUE(BuildMesh("ball", ball));
  std::vector<Vec3> colors;
  for (const MeshVertex& v : ball.vertices) {
    ASSERT_NEAR(glm::length(v.position), 0.35f, 1e-4f);
    if (std::find(colors.begin(), colors.end(), v.color) == colors.end()) colors.push_back(v.color);
  }
  EXPECT_GE(colors.size(), 3u);  // striped
}

TEST(MeshesTest, UnknownNameBuildsNothing) {
  MeshData mesh;
  ASSERT_TRUE(BuildMesh("cube", mesh));
  EXPECT_FALSE(BuildMesh("teapot", mesh));
  EXPECT_FALSE(BuildMesh("", mesh));
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.indices.empty());
}

// [Pose maths]

TEST(PoseTest, BlendGoesFromOnePoseToTheOther) {
  MeshPose a;
  MeshPose b;
  b.wave_amplitude = 0.2f;
  b.wave_speed = 2.0f;
  b.roll = 180.0f;
  b.pitch = -40.0f;
  b.bend = 10.0f;
  b.mouth_open = 1.0f;
  b.bob = 0.1f;
  const MeshPose start = BlendPose(a, b, 0.0f), end = BlendPose(a, b, 1.0f), half = BlendPose(a, b, 0.5f);
  const float MeshPose::*fields[] = {&MeshPose::wave_amplitude, &MeshPose::wave_speed, &MeshPose::roll,
                                     &MeshPose::pitch,          &MeshPose::bend,       &MeshPose::mouth_open,
                                     &MeshPose::bob};
  for (auto field : fields) {
    EXPECT_FLOAT_EQ(start.*field, a.*field);
    EXPECT_FLOAT_EQ(end.*field, b.*field);
    EXPECT_FLOAT_EQ(half.*field, 0.5f * (a.*field + b.*field));
  }
}

TEST(PoseTest, SmoothingIsFrameRateIndependentAndNeverOvershoots) {
  EXPECT_FLOAT_EQ(SmoothingFactor(5.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(0.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(-3.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(5.0f, -0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(std::nanf(""), 0.1f), 0.0f);
  // Two half steps cover what one whole step covers.
  const float half = SmoothingFactor(5.0f, 1.0f / 120.0f);
  EXPECT_NEAR(1.0f - (1.0f - half) * (1.0f - half), SmoothingFactor(5.0f, 1.0f / 60.0f), 1e-6f);
  EXPECT_LT(SmoothingFactor(5.0f, 100.0f), 1.0f + 1e-6f);
  EXPECT_GT(SmoothingFactor(5.0f, 100.0f), 0.999f);
}

TEST(PoseTest, DeformationMovesTheBodyTheWayEachParameterSays) {
  constexpr float kBack = -1.2f, kFront = 1.2f;
  const Vec3 head(0.0f, 0.2f, kFront), tail(0.0f, 0.0f, kBack), side(0.4f, 0.0f, 0.0f);
  const MeshPose rest;
  ExpectNear(DeformPoint(rest, head, kBack, kFront, 0.3f), head);
  ExpectNear(DeformPoint(rest, tail, kBack, kFront, 0.3f), tail);

  MeshPose beat;
  beat.wave_amplitude = 0.2f;
  ExpectNear(DeformPoint(beat, head, kBack, kFront, 0.3f), head);  // the head stays, the tail swings
  EXPECT_NEAR(DeformPoint(beat, tail, kBack, kFront, 0.25f).y, 0.2f * std::sin(1.5707963f - 3.0f), 1e-4f);
  EXPECT_NE(DeformPoint(beat, tail, kBack, kFront, 0.25f).y, DeformPoint(beat, tail, kBack, kFront, 0.5f).y);

  MeshPose roll;
  roll.roll = 180.0f;  // belly up
  ExpectNear(DeformPoint(roll, Vec3(0.4f, 0.3f, 0.0f), kBack, kFront, 0.0f), Vec3(-0.4f, -0.3f, 0.0f));

  MeshPose pitch;
  pitch.pitch = 90.0f;  // nose up
  ExpectNear(DeformPoint(pitch, Vec3(0.0f, 0.0f, 1.0f), kBack, kFront, 0.0f), Vec3(0.0f, 1.0f, 0.0f));

  MeshPose bend;
  bend.bend = 30.0f;  // both ends curve the same way, the middle stays
  ExpectNear(DeformPoint(bend, side, kBack, kFront, 0.0f), side);
  EXPECT_GT(DeformPoint(bend, head, kBack, kFront, 0.0f).x, 0.0f);
  EXPECT_GT(DeformPoint(bend, tail, kBack, kFront, 0.0f).x, 0.0f);

  MeshPose mouth;
  mouth.mouth_open = 1.0f;  // the lower jaw drops, the upper one stays
  const Vec3 jaw(0.0f, -0.1f, 1.1f), snout(0.0f, 0.1f, 1.1f);
  EXPECT_LT(DeformPoint(mouth, jaw, kBack, kFront, 0.0f).y, jaw.y - 0.02f);
  ExpectNear(DeformPoint(mouth, snout, kBack, kFront, 0.0f), snout);

  MeshPose bob;
  bob.bob = 0.25f;
  ExpectNear(DeformPoint(bob, side, kBack, kFront, 0.0f), side + Vec3(0.0f, 0.25f, 0.0f));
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
  std::string error;
  EXPECT_EQ(CreateGlRenderer(fs::temp_directory_path(), log, error), nullptr);
  EXPECT_NE(error.find("context"), std::string::npos) << error;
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    window_ = SDL_CreateWindow("render test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) GTEST_SKIP() << "no window: " << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    assets_ = fs::temp_directory_path() / ("lagoon_render_test_" + std::to_string(::getpid()));
    fs::create_directories(assets_);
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
  Log log_;
};

TEST_F(GlFrameTest, MissingAssetsFolderIsNamed) {
  std::string error;
  EXPECT_EQ(CreateGlRenderer(assets_ / "nowhere", log_, error), nullptr);
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

TEST_F(GlFrameTest, DrawsSkyMeshesAndWaterAndReadsThemBackTopRowFirst) {
  std::string error;
  std::unique_ptr<Renderer> renderer = CreateGlRenderer(assets_, log_, error);
  ASSERT_NE(renderer, nullptr) << error;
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
