// Rendering: the particle simulation and, when a GL context can be made, real frames read
// back from the window (a whole one, and one in a portrait frame, filled beside it, with
// smoothed edges). The
// meshes and their deformation have tests of their own.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/play_frame.h"
#include "engine/render/camera.h"
#include "engine/backends/gl/particle_sim.h"
#include "engine/render/mesh_renderer.h"
#include "engine/mesh/mesh_library.h"
#include "engine/mesh/meshes.h"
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

TEST_F(GlFrameTest, CutOutsAndRoundedCornersAreBlackAndTheRestIsLeftAlone) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  std::unique_ptr<Renderer> renderer = std::move(*started);
  Scene scene(log_);
  PlatformInfo& platform = scene.GetServices().platform;
  platform.screen_size = Vec2(kWidth, kHeight);
  // A notch across the top middle and a round hole lower down; corners of radius 16.
  platform.cutouts = {ScreenCutout{PixelRect{28, 150, 40, 10}, 4.0f}, ScreenCutout{PixelRect{40, 100, 16, 16}, 8.0f}};
  platform.screen_corner_radius = 16.0f;
  GameObject& eye = scene.CreateObject("Camera");
  eye.SetTag(Camera::kMainTag);
  eye.AddComponent<Camera>();
  scene.Step(1.0 / 60.0);
  renderer->Resize(kWidth, kHeight);
  renderer->Render(scene);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(renderer->ReadPixels(width, height, rgba));
  auto pixel = [&](int x, int y) {  // y from the bottom, as the screen's pixels go
    const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  const struct {
    const char* where;
    int x, y;
    bool black;
  } probes[] = {
      {"inside the notch", 48, 155, true},       {"beside the notch", 20, 155, false},
      {"centre of the hole", 48, 108, true},     {"the hole's rounded-off corner", 41, 101, false},
      {"the very corner", 0, 0, true},           {"inside the rounded corner", 8, 8, false},
      {"the top right corner", kWidth - 1, kHeight - 1, true}, {"the middle", 48, 60, false},
  };
  for (const auto& probe : probes) {
    SCOPED_TRACE(probe.where);
    const glm::ivec3 c = pixel(probe.x, probe.y);
    EXPECT_EQ(c == glm::ivec3(0), probe.black) << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_EQ(renderer->DrawCalls(), 2);  // the sky and the cut-outs
  // A plain screen draws no cut-outs at all.
  platform.cutouts.clear();
  platform.screen_corner_radius = 0.0f;
  renderer->Render(scene);
  EXPECT_EQ(renderer->DrawCalls(), 1);
}

// In a frame narrower than the drawable the sky and the sea go on beside the frame (the same
// view, wider), the frame's middle is still the camera's, and with multisampling asked for
// (where the driver offers it) the models' edges are smoothed: a tilted red square shows
// pixels between red and the sky.
TEST_F(GlFrameTest, FillsTheDrawableBesideItsFrameAndSmoothsEdges) {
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
  // Beside the frame, on both sides, the sky as at the frame's edge: blue above, lighter
  // towards the horizon, the same row for row.
  int unlike_sky = 0;
  for (int y = 0; y < kHeight; y += 4) {
    const glm::ivec3 edge = pixel(frame.x, y);
    for (int x : {0, 10, frame.x - 1, frame.x + frame.width, kWidth - 1}) {
      const glm::ivec3 c = pixel(x, y);
      unlike_sky += std::abs(c.x - edge.x) + std::abs(c.y - edge.y) + std::abs(c.z - edge.z) > 24 || c.z <= c.x ? 1 : 0;
    }
  }
  EXPECT_EQ(unlike_sky, 0) << "pixels beside the frame that are not the sky";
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

// A scene of one camera and the renderer that draws it.
class GlSceneTest : public GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    if (IsSkipped()) return;
    Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
    ASSERT_TRUE(started) << started.Error();
    renderer_ = std::move(*started);
    renderer_->Resize(kWidth, kHeight);
    scene_.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
    GameObject& eye = scene_.CreateObject("Camera");
    eye.SetTag(Camera::kMainTag);
    camera_ = eye.AddComponent<Camera>();
  }
  void TearDown() override {
    renderer_.reset();  // while its context lives
    GlFrameTest::TearDown();
  }
  MeshRenderer& Add(const char* mesh, Vec3 at, Vec3 color = Vec3(1.0f), const char* material = "lit") {
    GameObject& object = scene_.CreateObject(mesh);
    object.SetPosition(at);
    auto* renderer = object.AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->color = color;
    renderer->material = material;
    return *renderer;
  }
  // Draws a frame; its picture's pixel at a world point (RGB).
  void Draw() {
    scene_.Step(1.0 / 60.0);
    renderer_->Render(scene_);
    ASSERT_TRUE(renderer_->ReadPixels(width_, height_, rgba_));
  }
  glm::ivec3 PixelAt(Vec3 world) const {
    const Vec3 screen = camera_->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const uint8_t* p = &rgba_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  }

  Scene scene_{log_};
  Camera* camera_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
};

// However many objects share a mesh, they are one draw call; each keeps its own place and
// colour.
TEST_F(GlSceneTest, ObjectsOfOneMeshAreOneDrawCallEachInItsPlaceAndColour) {
  const Vec3 colors[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
  const Vec3 places[3] = {Vec3(-1.2f, 0.0f, 8.0f), Vec3(0.0f, 1.5f, 8.0f), Vec3(1.2f, -1.5f, 8.0f)};
  for (int i = 0; i < 3; ++i) Add("cube", places[i], colors[i], "unlit");
  Draw();
  EXPECT_EQ(renderer_->DrawCalls(), 2);  // the sky and the cubes
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PixelAt(places[i]), glm::ivec3(colors[i] * 255.0f)) << "cube " << i;
  }
  // Hundreds more, far behind: still one call for all the cubes, one for the spheres.
  for (int i = 0; i < 300; ++i) Add("cube", Vec3(static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 7.0f, 60.0f));
  for (int i = 0; i < 50; ++i) Add("sphere", Vec3(static_cast<float>(i) - 25.0f, 9.0f, 60.0f));
  Draw();
  EXPECT_EQ(renderer_->DrawCalls(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PixelAt(places[i]), glm::ivec3(colors[i] * 255.0f)) << "cube " << i;
  }
}

// The first frame draws every mesh whole; from the next, a far sphere is drawn from a coarser
// level while a near one stays whole, and the far one still shows where it is.
TEST_F(GlSceneTest, FarObjectsDrawFewerTrianglesOnceTheirLevelsAreMade) {
  MeshData sphere;
  ASSERT_TRUE(meshes_.Build("sphere", sphere));
  const int64_t full = static_cast<int64_t>(sphere.indices.size() / 3);
  const Vec3 far_place(0.0f, 0.0f, 80.0f);
  Add("sphere", Vec3(0.0f, -1.0f, 2.5f), Vec3(1, 0, 0), "unlit");
  Add("sphere", far_place, Vec3(0, 1, 0), "unlit").Owner().SetLocalScale(Vec3(6.0f));
  Draw();
  EXPECT_EQ(renderer_->Triangles(), 2 * full);
  Draw();
  EXPECT_GE(renderer_->Triangles(), full);
  EXPECT_LE(renderer_->Triangles(), full + full / 4);
  EXPECT_EQ(PixelAt(far_place), glm::ivec3(0, 255, 0));
  EXPECT_EQ(renderer_->DrawCalls(), 3);  // the sky and a call per level
}

// The store keeps no mesh's vertices: levels are made from the mesh built again, from builders
// it holds itself (the library it started from may be gone), and a mesh never drawn is built
// only the once it was uploaded.
TEST_F(GlFrameTest, LevelsAreMadeFromTheMeshBuiltAgainAndNothingElseIsBuiltTwice) {
  auto drawn_builds = std::make_shared<int>(0);
  auto idle_builds = std::make_shared<int>(0);
  std::unique_ptr<Renderer> renderer;
  {
    MeshLibrary library = meshes_;
    library.Register("counted", [drawn_builds](MeshData& mesh) {
      ++*drawn_builds;
      AddSphere(mesh, 1.0f, [](Vec3, Vec3, float, float) { return Vec3(0.0f, 1.0f, 0.0f); });
    });
    library.Register("idle", [idle_builds](MeshData& mesh) {
      ++*idle_builds;
      AddSphere(mesh, 1.0f, [](Vec3, Vec3, float, float) { return Vec3(1.0f); });
    });
    Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, library, log_);
    ASSERT_TRUE(started) << started.Error();
    renderer = std::move(*started);
  }
  EXPECT_EQ(*drawn_builds, 1);
  EXPECT_EQ(*idle_builds, 1);
  renderer->Resize(kWidth, kHeight);
  Scene scene(log_);
  scene.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
  GameObject& eye = scene.CreateObject("Camera");
  eye.SetTag(Camera::kMainTag);
  eye.AddComponent<Camera>();
  GameObject& far = scene.CreateObject("far");
  far.SetPosition(Vec3(0.0f, 0.0f, 80.0f));
  far.SetLocalScale(Vec3(6.0f));
  auto* drawn = far.AddComponent<MeshRenderer>();
  drawn->mesh = "counted";
  drawn->material = "unlit";
  int64_t triangles[3] = {};
  for (int64_t& frame : triangles) {
    scene.Step(1.0 / 60.0);
    renderer->Render(scene);
    frame = renderer->Triangles();
  }
  EXPECT_LT(triangles[2], triangles[0]) << "no coarser level was made";
  EXPECT_EQ(*drawn_builds, 2);
  EXPECT_EQ(*idle_builds, 1);
  renderer.reset();  // while its context lives
}

}  // namespace
}  // namespace lagoon
