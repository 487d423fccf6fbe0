// World sprites: the batch's order and runs, and, when a GL context can be made, the drawn
// frame itself: placement, tint and alpha, hiding behind meshes, order, draw calls.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gl/world_sprite_pass.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/backends/gl_frame_fixture.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// All four numbers differ, so a corner or an axis swapped while the batch packs them into an
// instance would show in the checks.
constexpr AtlasUv kUv{Vec2(0.25f, 0.5f), Vec2(0.75f, 1.0f)};

// [Batch]

TEST(WorldSpriteBatchTest, OrdersBackToFrontAlongTheViewAndRunsNeighboursOfOneTexture) {
  // Four sprites share texture 1 and one uses texture 2. The two at z 7 tie in depth but differ in
  // texture, so the order chosen between them decides where the runs break.
  const struct {
    unsigned texture;
    float z;
  } added[] = {{1, 5.0f}, {1, 9.0f}, {2, 7.0f}, {1, 7.0f}, {1, 1.0f}};
  WorldSpriteBatch batch;
  // Adds the same sprites in the same order each time, which matters because ties are settled by
  // that order. Clearing first keeps the previous case's sprites out of the next.
  const auto fill = [&] {
    batch.Clear();
    for (const auto& sprite : added) batch.Add(sprite.texture, kUv, Vec3(0.0f, 0.0f, sprite.z), Vec2(1.0f), Vec4(1.0f));
  };
  const Mat4 from_origin(1.0f);  // at the origin, looking along +Z
  // The inverse of the camera's placement: it stands at z 10 and is turned half way round to look
  // along -Z. Depth is then 10 - z, so the sprite at z 1 is 9 away and becomes the farthest.
  const Mat4 from_far_side =
      glm::inverse(glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, 10.0f)) * glm::mat4_cast(QuatFromEuler(Vec3(0, 180, 0))));
  const struct {
    const char* name;
    const Mat4& view;
    std::vector<float> z;  // in drawing order
    // Each run is texture, first instance and count. From the origin the sorted textures are 1, 2,
    // 1, 1, 1, giving runs of 1, 1 and 3; from the far side they are 1, 1, 2, 1, 1, giving 2, 1
    // and 2.
    std::vector<WorldSpriteRun> runs;
  } cases[] = {
      // Equal depths keep the order they were added in, whichever way the camera looks.
      {"from the origin", from_origin, {9, 7, 7, 5, 1}, {{1, 0, 1}, {2, 1, 1}, {1, 2, 3}}},
      {"from the far side", from_far_side, {1, 5, 7, 7, 9}, {{1, 0, 2}, {2, 2, 1}, {1, 3, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill();
    batch.Finish(c.view);
    const auto& instances = batch.Instances();
    // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(instances.size(), c.z.size());
    for (size_t i = 0; i < instances.size(); ++i) EXPECT_FLOAT_EQ(instances[i].position.z, c.z[i]) << i;
    const auto& runs = batch.Runs();
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(runs[i].texture, c.runs[i].texture);
      EXPECT_EQ(runs[i].first, c.runs[i].first);
      EXPECT_EQ(runs[i].count, c.runs[i].count);
    }
  }
  // The next frame of the same sprites reuses the storage of the last.
  const WorldSpriteInstance* storage = batch.Instances().data();
  fill();
  batch.Finish(from_origin);
  // Compares addresses only. Five sprites fit where five were before, so the data moves only if
  // clearing or sorting gives up the old allocation.
  EXPECT_EQ(batch.Instances().data(), storage);
}

TEST(WorldSpriteBatchTest, LeavesOutWhatCannotShowAndPremultipliesTheTint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Colour is multiplied by alpha and ends up within 0 to 1: (1, 0.5, 0) at alpha 0.5 becomes
  // (0.5, 0.25, 0), and the over-bright (2, 1, -1) at alpha 3 becomes (1, 1, 0) at alpha 1. A
  // negative size is a mirrored sprite and is kept, while a zero size on either axis drops it.
  const struct {
    const char* name;
    Vec3 position;
    Vec2 size;
    Vec4 color;
    bool shown;
    // Read only for cases that are shown; the others leave it empty.
    Vec4 premultiplied;
  } cases[] = {
      {"half alpha", Vec3(1, 2, 3), Vec2(1.0f, 2.0f), Vec4(1.0f, 0.5f, 0.0f, 0.5f), true, Vec4(0.5f, 0.25f, 0.0f, 0.5f)},
      {"over-bright", Vec3(0), Vec2(1.0f), Vec4(2.0f, 1.0f, -1.0f, 3.0f), true, Vec4(1.0f, 1.0f, 0.0f, 1.0f)},
      {"mirrored", Vec3(0), Vec2(-1.0f, 1.0f), Vec4(1.0f), true, Vec4(1.0f)},
      {"no alpha", Vec3(0), Vec2(1.0f), Vec4(1.0f, 1.0f, 1.0f, 0.0f), false, {}},
      {"negative alpha", Vec3(0), Vec2(1.0f), Vec4(1.0f, 1.0f, 1.0f, -1.0f), false, {}},
      {"NaN alpha", Vec3(0), Vec2(1.0f), Vec4(1.0f, 1.0f, 1.0f, nan), false, {}},
      {"no width", Vec3(0), Vec2(0.0f, 1.0f), Vec4(1.0f), false, {}},
      {"no height", Vec3(0), Vec2(1.0f, 0.0f), Vec4(1.0f), false, {}},
      {"infinite size", Vec3(0), Vec2(inf, 1.0f), Vec4(1.0f), false, {}},
      {"NaN place", Vec3(0.0f, nan, 0.0f), Vec2(1.0f), Vec4(1.0f), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorldSpriteBatch batch;
    batch.Add(4, kUv, c.position, c.size, c.color);
    batch.Finish(Mat4(1.0f));
    ASSERT_EQ(batch.Instances().size(), c.shown ? 1u : 0u);
    // A sprite left out must not leave an empty run behind either, since a run stands for a draw.
    EXPECT_EQ(batch.Runs().size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    const WorldSpriteInstance& instance = batch.Instances()[0];
    EXPECT_EQ(instance.position, c.position);
    // The size keeps its sign, so the mirrored case must come through as -1 and not as its
    // absolute value.
    EXPECT_EQ(instance.size, c.size);
    // Packed as the lower corner's x and y, then the upper corner's x and y.
    EXPECT_EQ(instance.uv, Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(instance.color[channel], c.premultiplied[channel]);
  }
}

// [GL]

// A camera at the origin looking along +Z over a sky-only scene, and two sprite files.
class WorldSpriteGlTest : public GlFrameTest {
 protected:
  void SetUp() override {
    GlFrameTest::SetUp();
    // A skip inside the base SetUp only returns from that function, so without this check the GL
    // work below would go on with no context.
    if (IsSkipped()) return;
    fs::create_directories(assets_ / "sprites");
    // The pixel value reads alpha, blue, green, red from the top byte down, so ff ff 00 00 is
    // opaque blue and ff 00 ff 00 in the next line is opaque green.
    WritePng("sprites/blue.png", 0xffff0000);
    WritePng("sprites/green.png", 0xff00ff00);
    // The same size as the Resize() call below: Seen() uses the camera's screen points directly as
    // pixel positions in the frame, so the two have to agree.
    scene_.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
    GameObject& eye = scene_.CreateObject("Camera");
    eye.SetTag(Camera::kMainTag);
    camera_ = eye.AddComponent<Camera>();
    Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
    ASSERT_TRUE(started) << started.Error();
    renderer_ = std::move(*started);
    renderer_->Resize(kWidth, kHeight);
  }
  void TearDown() override {
    // This also runs after a skipped or failed SetUp, when the pointer is still null and the reset
    // does nothing.
    renderer_.reset();  // its GL objects go while the context lives
    GlFrameTest::TearDown();
  }
  // Fills a whole 8 by 8 picture with one colour, so the tests read the same colour wherever in
  // the sprite they sample. The value goes to SDL as a raw pixel in the surface's own format, with
  // no conversion.
  void WritePng(const std::string& name, uint32_t abgr) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, abgr);
    IMG_SavePNG(surface, (assets_ / name).string().c_str());
    SDL_FreeSurface(surface);
  }
  // Returns the component itself, so a test can change its colour between frames or reach its
  // object through Owner(). With size 1 and no scaling the square reaches 0.5 to each side of the
  // position.
  SpriteRenderer& AddSprite(Vec3 position, const std::string& sprite, Vec4 color = Vec4(1.0f), float size = 1.0f) {
    GameObject& object = scene_.CreateObject("Sprite");
    object.SetPosition(position);
    SpriteRenderer& renderer = *object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.color = color;
    renderer.size = size;
    return renderer;
  }
  // Draws a frame and reads it back; returns its draw calls.
  int Frame() {
    scene_.Step(1.0 / 60.0);
    renderer_->Render(scene_);
    int width = 0, height = 0;
    EXPECT_TRUE(renderer_->ReadPixels(width, height, rgba_));
    // The count covers the whole frame, sky included, so tests compare it with a frame taken
    // before adding sprites instead of with a fixed number.
    return renderer_->DrawCalls();
  }
  // The colour of the last frame (or of `frame`) where the world point `at` is seen.
  glm::ivec3 Seen(Vec3 at) const { return Seen(at, rgba_); }
  glm::ivec3 Seen(Vec3 at, const std::vector<uint8_t>& frame) const {
    const Vec3 screen = camera_->WorldToScreenPoint(at);
    const int x = static_cast<int>(screen.x);
    const int y = kHeight - 1 - static_cast<int>(screen.y);  // read-back rows run top down
    EXPECT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << "off screen: " << x << ", " << y;
    // Four bytes a pixel, rows packed without padding; the alpha byte is left out of the result.
    const uint8_t* p = &frame[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  }

  Scene scene_{log_, LocalDateTime{0.0}};
  Camera* camera_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  // Overwritten by each Frame(), so a test that needs an earlier picture has to copy it first.
  std::vector<uint8_t> rgba_;
};

const glm::ivec3 kBlue(0, 0, 255);
const glm::ivec3 kGreen(0, 255, 0);
const glm::ivec3 kRed(255, 0, 0);

TEST_F(WorldSpriteGlTest, ShowsItsTintedPictureWhereItStandsScaledWithItsObject) {
  Frame();
  const std::vector<uint8_t> sky = rgba_;
  AddSprite(Vec3(0.8f, 0.8f, 5.0f), "sprites/blue.png");
  SpriteRenderer& plain = AddSprite(Vec3(-0.4f, -1.2f, 5.0f), "", Vec4(0.0f, 1.0f, 0.0f, 1.0f));
  plain.Owner().SetLocalScale(Vec3(2.0f));
  SpriteRenderer& tinted = AddSprite(Vec3(0.0f, 2.0f, 8.0f), "sprites/green.png", Vec4(1.0f, 0.0f, 1.0f, 1.0f));
  Frame();

  EXPECT_EQ(Seen(Vec3(0.8f, 0.8f, 5.0f)), kBlue);
  EXPECT_EQ(Seen(Vec3(0.8f + 0.4f, 0.8f - 0.4f, 5.0f)), kBlue);  // within its half unit
  EXPECT_EQ(Seen(Vec3(-0.4f, -1.2f, 5.0f)), kGreen);
  // 0.8 from the centre is outside the unscaled half unit and inside the doubled one, so this
  // fails if the object's scale is ignored.
  EXPECT_EQ(Seen(Vec3(-0.4f + 0.8f, -1.2f + 0.8f, 5.0f)), kGreen);  // twice the size
  EXPECT_EQ(Seen(tinted.Owner().Position()), glm::ivec3(0, 0, 0));  // green times magenta
  // Past the blue one's edge the sky is as it was.
  const Vec3 beside(0.8f + 0.7f, 0.8f, 5.0f);
  // The blue sprite ends at x 1.3 and this point is at 1.5. It is compared with the saved frame
  // because the sky's own colour is not fixed here.
  EXPECT_EQ(Seen(beside), Seen(beside, sky));
}

TEST_F(WorldSpriteGlTest, AlphaBlendsOverTheSceneAndZeroDrawsNothing) {
  const int sky_calls = Frame();
  const std::vector<uint8_t> sky = rgba_;
  const Vec3 at(0.0f, 0.0f, 5.0f);
  const glm::ivec3 sky_seen = Seen(at);
  SpriteRenderer& sprite = AddSprite(at, "", Vec4(0.0f, 1.0f, 0.0f, 0.0f));
  // A sprite with zero alpha is dropped from the batch, so it costs no draw call as well as
  // leaving every pixel alone.
  EXPECT_EQ(Frame(), sky_calls);
  EXPECT_EQ(rgba_, sky);

  sprite.color.w = 0.5f;
  EXPECT_EQ(Frame(), sky_calls + 1);
  const glm::ivec3 half = Seen(at);
  // Integer division drops the half: a sky channel of 100 under green's 255 gives 177 instead of
  // 177.5. The tolerance of 2 covers this and the rounding in the blend.
  const glm::ivec3 expected = (sky_seen + kGreen) / 2;
  for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(half[channel], expected[channel], 2) << channel;
}

// A red cube at 5 ahead, and a large sprite straight behind it or in front of it.
class WorldSpriteDepthTest : public WorldSpriteGlTest, public ::testing::WithParamInterface<float> {};

TEST_P(WorldSpriteDepthTest, OpaqueMeshesHideItWhereTheyAreNearer) {
  GameObject& cube = scene_.CreateObject("Cube");
  cube.SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  MeshRenderer& box = *cube.AddComponent<MeshRenderer>();
  box.mesh = "cube";
  // Unlit, so the cube's face can be compared with pure red exactly.
  box.material = "unlit";
  box.color = Vec3(1.0f, 0.0f, 0.0f);
  const float z = GetParam();
  AddSprite(Vec3(0.0f, 0.0f, z), "", Vec4(0.0f, 1.0f, 0.0f, 1.0f), 3.0f);
  Frame();
  EXPECT_EQ(Seen(Vec3(0.0f, 0.0f, z)), z < 5.0f ? kGreen : kRed);
  // The sprite is 3 wide and reaches 1.5 to each side, so 1.2 is still on it in both cases.
  EXPECT_EQ(Seen(Vec3(1.2f, 0.0f, z)), kGreen);  // the part the cube leaves free
}

INSTANTIATE_TEST_SUITE_P(Sprite, WorldSpriteDepthTest, ::testing::Values(3.5f, 8.0f),
                         [](const ::testing::TestParamInfo<float>& param_info) {
                           // Test names may hold only letters, digits and underscores, so a
                           // printed 3.5 would not do.
                           return param_info.param < 5.0f ? std::string("InFront") : std::string("Behind");
                         });

TEST_F(WorldSpriteGlTest, DrawsBackToFrontWithoutWritingDepth) {
  const struct {
    const char* name;
    bool near_first;
  } cases[] = {{"near added first", true}, {"far added first", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Remembered so that each case can remove its sprites before the next one adds the same pair
    // in the other order.
    std::vector<GameObject*> added;
    const auto add_near = [&] { added.push_back(&AddSprite(Vec3(0.0f, 0.0f, 4.0f), "sprites/green.png").Owner()); };
    const auto add_far = [&] { added.push_back(&AddSprite(Vec3(0.0f, 0.0f, 6.0f), "sprites/blue.png", Vec4(1.0f), 2.0f).Owner()); };
    if (c.near_first) {
      add_near();
      add_far();
    } else {
      add_far();
      add_near();
    }
    Frame();
    EXPECT_EQ(Seen(Vec3(0.0f, 0.0f, 4.0f)), kGreen);
    // Seen from the origin, the near sprite covers up to 0.5 / 4 = 0.125 sideways per unit of
    // depth and the far one up to 1 / 6 = 0.167. This point is at 0.8 / 6 = 0.133, just past the
    // near one.
    EXPECT_EQ(Seen(Vec3(0.8f, 0.0f, 6.0f)), kBlue);  // the far one still shows around it
    for (GameObject* object : added) scene_.DestroyImmediate(*object);
  }
  // At one depth the later one goes on top: sprites write no depth that could hide it.
  AddSprite(Vec3(0.0f, 0.0f, 5.0f), "sprites/blue.png");
  AddSprite(Vec3(0.3f, 0.0f, 5.0f), "sprites/green.png");
  Frame();
  // Blue spans x -0.5 to 0.5 and green -0.2 to 0.8, so 0.1 lies on both.
  EXPECT_EQ(Seen(Vec3(0.1f, 0.0f, 5.0f)), kGreen);
}

TEST_F(WorldSpriteGlTest, DrawCallsDoNotGrowWithTheSpritesOnOnePage) {
  const int sky_calls = Frame();
  AddSprite(Vec3(0.0f, 0.0f, 5.0f), "sprites/blue.png");
  EXPECT_EQ(Frame(), sky_calls + 1);
  // Interleaved in depth, so the ordering mixes the files; all sit on the first page.
  const char* files[] = {"", "sprites/green.png", "sprites/blue.png", "sprites/not_there.png"};
  for (int i = 0; i < 40; ++i) {
    // Depth rises by 0.25 a sprite, from 4 to 13.75, while the file changes with each one, so
    // neighbours in the sorted order never name the same file.
    AddSprite(Vec3(static_cast<float>(i % 5) - 2.0f, static_cast<float>(i % 7) - 3.0f, 4.0f + static_cast<float>(i) * 0.25f),
              files[i % 4], Vec4(1.0f, 1.0f, 1.0f, 0.8f), 0.5f);
  }
  EXPECT_EQ(Frame(), sky_calls + 1);
  // Repeated because the first frame meets some files for the first time; the count must hold on
  // later frames too.
  EXPECT_EQ(Frame(), sky_calls + 1);
}

TEST_F(WorldSpriteGlTest, MissingFileDrawsPlainAndTheUiSharesItsOneLogLine) {
  AddSprite(Vec3(0.0f, 0.0f, 5.0f), "sprites/not_there.png", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // A UI image of the same file: the same atlas, so the file is tried once.
  GameObject& root = scene_.CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>()->reference_resolution = Vec2(kWidth, kHeight);
  GameObject& icon = scene_.CreateObject("Icon", &root);
  RectTransform& rect = *icon.AddComponent<RectTransform>();
  // Anchors and pivot at zero keep the 20 unit icon in a corner, clear of the centre pixel read
  // below.
  rect.SetAnchorMin(Vec2(0.0f));
  rect.SetAnchorMax(Vec2(0.0f));
  rect.SetPivot(Vec2(0.0f));
  rect.SetSizeDelta(Vec2(20.0f));
  icon.AddComponent<Image>()->sprite = "sprites/not_there.png";
  // Several frames, so a file tried again on every frame would log more than once.
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(Seen(Vec3(0.0f, 0.0f, 5.0f)), kRed);
  int mentions = 0;
  for (const std::string& line : log_.Lines()) mentions += line.find("not_there.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace lagoon
