// UI pass: the UI font's error at its start, the batched quads (runs, radial fills, text placement),
// and, when a GL context can be made, the drawn picture itself.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/render/font.h"
#include "engine/backends/fontconfig/fontconfig_lookup.h"
#include "engine/backends/gl/ui_pass.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/backends/scoped_env.h"
#include "tests/backends/test_gl_context.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/require_all.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// Under one folder per test process, removed when the process ends.
fs::path TempDir(const char* name) {
  static const ScopedTempDir root("lagoon_ui_pass");
  fs::path dir = root.Path() / name;
  fs::create_directories(dir);
  return dir;
}

TEST(UiFontTest, InitFailsWithTheFontErrorBeforeTouchingGl) {
  const fs::path missing = TempDir("fonts") / "nowhere.ttf";
  ScopedEnv env("LAGOON_FONT", missing.string());
  Log log;
  UiPass pass;
  const Status started = pass.Init(TempDir("assets"), log);
  EXPECT_FALSE(started);
  EXPECT_NE(started.Error().find(missing.string()), std::string::npos) << started.Error();
}

// A 100 x 50 rectangle with its bottom-left corner at (10, 20).
constexpr UiCorners kRect = {Vec3(10, 20, 0), Vec3(10, 70, 0), Vec3(110, 70, 0), Vec3(110, 20, 0)};
constexpr AtlasUv kUv{Vec2(0.25f, 0.5f), Vec2(0.75f, 1.0f)};

TEST(UiBatchTest, FullImageIsOneQuadWithPremultipliedTintAndFlippedRows) {
  UiBatch batch;
  batch.AddImage(7, kRect, kUv, Vec4(1.0f, 0.5f, 0.0f, 0.5f));
  const auto& v = batch.Vertices();
  ASSERT_EQ(v.size(), 6u);
  // The first vertex is the bottom-left corner: the texture region's bottom row.
  EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(10, 20));
  EXPECT_EQ(Vec2(v[0].u, v[0].v), Vec2(0.25f, 1.0f));
  EXPECT_EQ(Vec2(v[2].x, v[2].y), Vec2(110, 70));
  EXPECT_EQ(Vec2(v[2].u, v[2].v), Vec2(0.75f, 0.5f));
  EXPECT_EQ(v[0].r, 128);
  EXPECT_EQ(v[0].g, 64);
  EXPECT_EQ(v[0].b, 0);
  EXPECT_EQ(v[0].a, 128);
}

TEST(UiBatchTest, ConsecutiveQuadsOfOneTextureShareARunInDrawOrder) {
  UiBatch batch;
  for (unsigned texture : {1u, 1u, 2u, 1u}) batch.AddImage(texture, kRect, kUv, Vec4(1.0f));
  batch.AddImage(1, kRect, kUv, Vec4(1.0f, 1.0f, 1.0f, 0.0f));  // invisible: left out
  const auto& runs = batch.Runs();
  ASSERT_EQ(runs.size(), 3u);
  const UiDrawRun expected[] = {{1, 0, 12, std::nullopt}, {2, 12, 6, std::nullopt}, {1, 18, 6, std::nullopt}};
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].texture, expected[i].texture);
    EXPECT_EQ(runs[i].first, expected[i].first);
    EXPECT_EQ(runs[i].count, expected[i].count);
  }
  batch.Clear();
  EXPECT_TRUE(batch.Vertices().empty());
  EXPECT_TRUE(batch.Runs().empty());
}

TEST(UiBatchTest, AChangeOfClipStartsANewRunEvenForTheSameTexture) {
  UiBatch batch;
  const UiClip viewport{10, 20, 300, 400};
  batch.AddImage(1, kRect, kUv, Vec4(1.0f));
  batch.SetClip(viewport);
  batch.AddImage(1, kRect, kUv, Vec4(1.0f));
  batch.AddImage(1, kRect, kUv, Vec4(1.0f));
  batch.SetClip(std::nullopt);
  batch.AddImage(1, kRect, kUv, Vec4(1.0f));
  const auto& runs = batch.Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].clip.has_value());
  EXPECT_EQ(runs[1].clip, viewport);
  EXPECT_EQ(runs[1].count, 12);
  EXPECT_FALSE(runs[2].clip.has_value());
}

TEST(UiBatchTest, RadialFillFansClockwiseFromTheTop) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The unit square's point where the fill ends, mapped onto kRect.
  const struct {
    float fill;
    size_t triangles;
    Vec2 end;  // in the rectangle, 0..1
  } cases[] = {
      {0.0f, 0, {}},
      {-0.5f, 0, {}},
      {nan, 0, {}},
      {0.125f, 1, {1.0f, 1.0f}},                   // top-right corner
      {0.25f, 2, {1.0f, 0.5f}},                    // right middle
      {0.3f, 3, {1.0f, 0.5f - 0.5f * std::tan(glm::radians(18.0f))}},
      {0.5f, 4, {0.5f, 0.0f}},                     // bottom middle
      {0.9f, 8, {0.5f - 0.5f * std::tan(glm::radians(36.0f)), 1.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    UiBatch batch;
    batch.AddImage(3, kRect, kUv, Vec4(1.0f), c.fill);
    const auto& v = batch.Vertices();
    ASSERT_EQ(v.size(), c.triangles * 3);
    for (size_t t = 0; t < c.triangles; ++t) {
      // Every triangle starts at the centre; consecutive ones meet on the square's edge.
      EXPECT_NEAR(v[t * 3].x, 60.0f, 1e-4f);
      EXPECT_NEAR(v[t * 3].y, 45.0f, 1e-4f);
      if (t > 0) {
        EXPECT_NEAR(v[t * 3 + 1].x, v[t * 3 - 1].x, 1e-4f);
        EXPECT_NEAR(v[t * 3 + 1].y, v[t * 3 - 1].y, 1e-4f);
      }
    }
    if (c.triangles == 0) continue;
    EXPECT_NEAR(v[1].x, 60.0f, 1e-4f);  // the fill starts at the top middle
    EXPECT_NEAR(v[1].y, 70.0f, 1e-4f);
    EXPECT_NEAR(v.back().x, 10.0f + 100.0f * c.end.x, 1e-3f);
    EXPECT_NEAR(v.back().y, 20.0f + 50.0f * c.end.y, 1e-3f);
    EXPECT_NEAR(v.back().u, 0.25f + 0.5f * c.end.x, 1e-5f);
    EXPECT_NEAR(v.back().v, 1.0f - 0.5f * c.end.y, 1e-5f);
  }
}

TEST(AtlasPackerTest, PacksWithoutOverlapAndGrowingKeepsWhatIsPlaced) {
  AtlasPacker packer(64, 64);
  struct Placed {
    AtlasPoint at;
    int w, h;
  };
  std::vector<Placed> placed;
  for (const auto& [w, h] : {std::pair{30, 20}, {30, 20}, {10, 10}, {64, 30}, {20, 8}}) {
    const auto at = packer.Insert(w, h);
    ASSERT_TRUE(at.has_value()) << w << "x" << h;
    placed.push_back({*at, w, h});
  }
  EXPECT_FALSE(packer.Insert(40, 40).has_value());  // no row left that tall
  EXPECT_FALSE(packer.Insert(0, 5).has_value());
  EXPECT_FALSE(packer.Insert(65, 1).has_value());
  packer.Grow(128, 128);
  const auto grown = packer.Insert(40, 40);
  ASSERT_TRUE(grown.has_value());
  placed.push_back({*grown, 40, 40});
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    EXPECT_LE(a.at.x + a.w, packer.Width());
    EXPECT_LE(a.at.y + a.h, packer.Height());
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      const bool apart = a.at.x + a.w <= b.at.x || b.at.x + b.w <= a.at.x || a.at.y + a.h <= b.at.y ||
                         b.at.y + b.h <= a.at.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  EXPECT_EQ(placed[2].at.y, placed[4].at.y);  // the small one shares the low row, not the wide one's
}

TEST(UiTextPlacementTest, SizesToTheRectHeightAndCentresOrAlignsLeft) {
  EXPECT_EQ(TextPixelSize(120.0f), 84);
  EXPECT_EQ(TextPixelSize(0.0f), 0);
  EXPECT_EQ(TextPixelSize(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(TextPixelSize(1e9f), 256);
  for (const auto& [wanted, rendered] : {std::pair{12, 12}, {16, 16}, {17, 24}, {84, 88}, {88, 88}, {256, 256}}) {
    EXPECT_EQ(TextRenderSize(wanted), rendered) << wanted;
  }

  const UiCorners rect = {Vec3(0, 0, 0), Vec3(0, 120, 0), Vec3(360, 120, 0), Vec3(360, 0, 0)};
  // Rotated a quarter turn counter-clockwise about the origin: "across" points up.
  const UiCorners turned = {Vec3(0, 0, 0), Vec3(-120, 0, 0), Vec3(-120, 360, 0), Vec3(0, 360, 0)};
  const struct {
    const char* name;
    const UiCorners& rect;
    Vec2 text;
    bool left;
    Vec3 bottom_left, top_right;
  } cases[] = {
      {"centred", rect, {100, 50}, false, {130, 35, 0}, {230, 85, 0}},
      {"left", rect, {100, 50}, true, {0, 35, 0}, {100, 85, 0}},
      {"too wide, shrunk", rect, {720, 100}, false, {0, 35, 0}, {360, 85, 0}},
      {"turned", turned, {100, 50}, true, {-35, 0, 0}, {-85, 100, 0}},
      {"empty rect", {}, {100, 50}, false, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UiCorners placed = PlaceText(c.rect, c.text, c.left);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(placed[0][axis], c.bottom_left[axis], 1e-3f);
      EXPECT_NEAR(placed[2][axis], c.top_right[axis], 1e-3f);
    }
  }
}

// Draws with a real GL context when one can be made (a display, software GL is fine).
class UiPassGlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;

  // One window and context for the whole run, never closed: closing would unload the GL
  // driver, whose own leftovers the leak checker would then blame on us.
  static bool MakeContext(std::string& why) {
    static std::string failure;
    static bool made = [] {
#if defined(__SANITIZE_ADDRESS__)
      // llvmpipe's shader compiler frees with the wrong call, which ASan reports; the plain
      // software rasteriser draws the same pictures.
      ::setenv("GALLIUM_DRIVER", "softpipe", 0);
      ::setenv("DRAW_USE_LLVM", "0", 0);
#endif
      // No window is shown, so the offscreen driver is enough, and it needs no desktop
      // services (whose own leftovers the leak checker reports); SDL_VIDEODRIVER still wins.
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("no video: ") + SDL_GetError();
        return false;
      }
      AskForTestGlContext();
      SDL_Window* window = SDL_CreateWindow("ui pass test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      if (window == nullptr) {
        failure = std::string("no window: ") + SDL_GetError();
        return false;
      }
      if (SDL_GL_CreateContext(window) == nullptr) {
        failure = std::string("no GL context: ") + SDL_GetError();
        return false;
      }
      return true;
    }();
    why = failure;
    return made;
  }

  void SetUp() override {
    std::string why;
    if (!MakeContext(why)) LAGOON_SKIP_OR_FAIL(why);
    if (const std::string problem = TestGlContextProblem(); !problem.empty()) GTEST_FAIL() << problem;
    assets_ = TempDir("gl_assets");
    fs::create_directories(assets_ / "sprites");
    WritePng("sprites/green.png", 0xff00ff00);
    WritePng("sprites/blue.png", 0xffff0000);
    scene_.GetServices().platform.screen_size = Vec2(kWidth, kHeight);
    GameObject& root = scene_.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    Canvas& canvas = *root.AddComponent<Canvas>();
    canvas.reference_resolution = Vec2(kWidth, kHeight);
    canvas_ = &root;
  }
  void TearDown() override { pass_.reset(); }  // its GL objects go while the context lives
  void WritePng(const std::string& name, uint32_t abgr, int side = 8) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(surface, nullptr, abgr);
    IMG_SavePNG(surface, (assets_ / name).string().c_str());
    SDL_FreeSurface(surface);
  }
  // An element with its bottom-left corner at `at`, `size` pixels.
  GameObject& Element(const char* name, Vec2 at, Vec2 size) {
    GameObject& object = scene_.CreateObject(name, canvas_);
    auto& rect = *object.AddComponent<RectTransform>();
    rect.SetAnchorMin(Vec2(0.0f));
    rect.SetAnchorMax(Vec2(0.0f));
    rect.SetPivot(Vec2(0.0f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return object;
  }
  Image& AddImage(const char* name, Vec2 at, const std::string& sprite) {
    Image& image = *Element(name, at, Vec2(40, 40)).AddComponent<Image>();
    image.sprite = sprite;
    return image;
  }
  // The RGB at a pixel, origin bottom-left.
  Vec3 Pixel(int x, int y) {
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return Vec3(rgba[0], rgba[1], rgba[2]);
  }
  int DrawFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    int draw_calls = 0;
    pass_->Draw(scene_, kWidth, kHeight, draw_calls);
    return draw_calls;
  }

  fs::path assets_;
  Log log_;
  Scene scene_{log_, LocalDateTime{0.0}};
  GameObject* canvas_ = nullptr;
  std::unique_ptr<UiPass> pass_ = std::make_unique<UiPass>();
};

TEST_F(UiPassGlTest, DrawsSpritesPlainQuadsButtonStatesAndTextInOrder) {
  const Status started = pass_->Init(assets_, log_);
  ASSERT_TRUE(started) << started.Error();
  AddImage("Green", Vec2(10, 10), "sprites/green.png");
  Image& missing = AddImage("Missing", Vec2(60, 10), "sprites/not_there.png");
  missing.color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  Image& button_image = AddImage("Button", Vec2(110, 10), "sprites/green.png");
  Button& button = *button_image.Owner().AddComponent<Button>();
  button.pressed_sprite = "sprites/blue.png";
  button.pressed = true;
  AddImage("Half", Vec2(150, 10), "").fill_amount = 0.5f;  // the right half only
  Element("Label", Vec2(0, 60), Vec2(200, 40)).AddComponent<Text>()->text = "12 あ";
  AddImage("Hidden", Vec2(10, 10), "").Owner().SetActive(false);
  scene_.Step(1.0 / 60.0);

  // All images come from one atlas page; the text after them is a second call.
  EXPECT_EQ(DrawFrame(), 2);
  EXPECT_EQ(DrawFrame(), 2);
  EXPECT_EQ(Pixel(30, 30), Vec3(0, 255, 0));
  EXPECT_EQ(Pixel(80, 30), Vec3(255, 0, 0));
  EXPECT_EQ(Pixel(130, 30), Vec3(0, 0, 255));
  EXPECT_EQ(Pixel(180, 20), Vec3(255, 255, 255));
  EXPECT_EQ(Pixel(160, 20), Vec3(0, 0, 0));
  int bright = 0;
  for (int x = 0; x < kWidth; ++x) bright += Pixel(x, 80).x > 200.0f ? 1 : 0;
  EXPECT_GT(bright, 0) << "no text drawn";

  int mentions = 0;
  for (const std::string& line : log_.Lines()) mentions += line.find("not_there.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(mentions, 1);
}

TEST_F(UiPassGlTest, ASpriteThatGrowsItsPageMidFrameLeavesThoseBeforeItDrawnRight) {
  const Status started = pass_->Init(assets_, log_);
  ASSERT_TRUE(started) << started.Error();
  AddImage("Green", Vec2(10, 10), "sprites/green.png");
  scene_.Step(1.0 / 60.0);
  DrawFrame();
  ASSERT_EQ(Pixel(30, 30), Vec3(0, 255, 0));
  // Wider than the first page: loading it in the next frame, after the green one was
  // collected, grows the page and so moves the green one's texture coordinates.
  WritePng("sprites/big_blue.png", 0xffff0000, 600);
  AddImage("Big", Vec2(110, 10), "sprites/big_blue.png");
  scene_.Step(1.0 / 60.0);
  const uint64_t layout = pass_->Atlas().Layout();
  DrawFrame();
  EXPECT_NE(pass_->Atlas().Layout(), layout) << "the page did not grow";
  EXPECT_EQ(Pixel(30, 30), Vec3(0, 255, 0));
  EXPECT_EQ(Pixel(130, 30), Vec3(0, 0, 255));
}

TEST_F(UiPassGlTest, TextCacheRendersEachStringOnceAndEvictsTheLeastRecent) {
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, LAGOON_ASSETS_DIR);
  ASSERT_TRUE(fonts) << fonts.Error();
  TextCache cache;
  const Status opened = cache.Init(*fonts);
  ASSERT_TRUE(opened) << opened.Error();
  EXPECT_EQ(cache.Get("", 40), nullptr);
  const TextTexture* first = cache.Get("0", 40);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, 0);
  EXPECT_EQ(cache.Get("0", 40), first);
  EXPECT_NE(cache.Get("0", 48), first);  // another size is another texture
  EXPECT_EQ(cache.Renders(), 2);
  // A counter running on: "0" is used again each time, so only the oldest values go.
  for (int value = 1; value <= TextCache::kCapacity * 2; ++value) {
    ASSERT_NE(cache.Get(std::to_string(value), 40), nullptr);
    cache.Get("0", 40);
  }
  const int renders = cache.Renders();
  EXPECT_EQ(renders, 2 + TextCache::kCapacity * 2);  // each value once, "0" never again
  cache.Get("0", 40);
  cache.Get(std::to_string(TextCache::kCapacity * 2), 40);
  EXPECT_EQ(cache.Renders(), renders);
  cache.Get("1", 40);
  EXPECT_EQ(cache.Renders(), renders + 1);
}

TEST_F(UiPassGlTest, TextCacheDrawsAStringOfBothFacesAsWideAsItMeasures) {
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, LAGOON_ASSETS_DIR);
  ASSERT_TRUE(fonts) << fonts.Error();
  TextCache cache;
  const Status opened = cache.Init(*fonts);
  ASSERT_TRUE(opened) << opened.Error();
  const std::string latin = "Lagoon";
  const std::string both = latin + "\xE8\xA8\xAD\xE5\xAE\x9A";  // and "settings" in Japanese
  const TextTexture* drawn = cache.Get(both, 40);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(static_cast<float>(drawn->width), cache.Measure(both, 40));
  // Both runs are drawn: ink in the Latin part and in the Japanese part after it.
  std::vector<unsigned char> texels(static_cast<size_t>(drawn->width) * static_cast<size_t>(drawn->height) * 4);
  ReadTexture(drawn->texture, drawn->width, drawn->height, texels.data());
  const int split = static_cast<int>(cache.Measure(latin, 40));
  int latin_ink = 0;
  int japanese_ink = 0;
  for (int y = 0; y < drawn->height; ++y) {
    for (int x = 0; x < drawn->width; ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(drawn->width) + static_cast<size_t>(x);
      if (texels[at * 4] < 200) continue;  // white: the fill
      if (x < split - 4) ++latin_ink;
      if (x > split + 4) ++japanese_ink;
    }
  }
  EXPECT_GT(latin_ink, 50);
  EXPECT_GT(japanese_ink, 50);
}

}  // namespace
}  // namespace lagoon
