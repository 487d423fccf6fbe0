// The sprite atlas's pages on the GPU: a page's texture is only as tall as its shelves need,
// and growing it (across or down) keeps every sprite placed before, texel for texel.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/gl/sprite_atlas.h"
#include "tests/backends/gl_frame_fixture.h"
#include "tests/backends/test_gl_context.h"

namespace lagoon {
namespace {

// Sprite `index`'s texel at x, y: unlike any other sprite's, and unlike its own neighbours'.
uint32_t Texel(int index, int x, int y) {
  const auto r = static_cast<uint32_t>(40 + index * 16);
  const auto g = static_cast<uint32_t>(x & 255);
  const auto b = static_cast<uint32_t>(y & 255);
  return 0xff000000u | (b << 16) | (g << 8) | r;  // RGBA bytes in memory order, opaque
}

class SpriteAtlasPagesTest : public GlFrameTest {
 protected:
  void WritePattern(const std::string& name, int index, int w, int h) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < w; ++x) row[x] = Texel(index, x, y);
    }
    ASSERT_EQ(IMG_SavePNG(surface, (assets_ / name).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
};

TEST_F(SpriteAtlasPagesTest, APageIsOnlyAsTallAsItsShelvesAndKeepsEverySpriteAsItGrows) {
  SpriteAtlas atlas;
  const Status started = atlas.Init(assets_, log_);
  ASSERT_TRUE(started) << started.Error();
  std::filesystem::create_directories(assets_ / "sprites");
  // 300 x 300 each: one to a row of the first page, three of the second, six of the last, so
  // the page grows across twice and down in between.
  constexpr int kSprites = 11;
  constexpr int kSide = 300;
  for (int i = 0; i < kSprites; ++i) WritePattern("sprites/s" + std::to_string(i) + ".png", i, kSide, kSide);

  int widths_seen = 0;
  int last_width = 0;
  for (int loaded = 1; loaded <= kSprites; ++loaded) {
    SCOPED_TRACE("after " + std::to_string(loaded) + " sprites");
    atlas.Find("sprites/s" + std::to_string(loaded - 1) + ".png");
    const int width = atlas.PageTextureWidth(0);
    const int height = atlas.PageTextureHeight(0);
    widths_seen += width != last_width ? 1 : 0;
    last_width = width;

    // What GL holds is what the atlas says, and the coordinates are in its texels.
    const SpriteRef white = atlas.White();
    glBindTexture(GL_TEXTURE_2D, white.texture);
    GLint gl_width = 0;
    GLint gl_height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &gl_width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &gl_height);
    ASSERT_EQ(gl_width, width);
    ASSERT_EQ(gl_height, height);
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    ReadTexture(white.texture, width, height, texels.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int lowest = 0;  // the first row below every sprite's padding
    for (int i = 0; i < loaded; ++i) {
      const SpriteRef ref = atlas.Find("sprites/s" + std::to_string(i) + ".png");
      ASSERT_EQ(ref.texture, white.texture) << "sprite " << i;
      const int x0 = static_cast<int>(ref.uv.min.x * static_cast<float>(width));
      const int y0 = static_cast<int>(ref.uv.min.y * static_cast<float>(height));
      ASSERT_EQ(ref.uv.max.x * static_cast<float>(width), static_cast<float>(x0 + kSide)) << "sprite " << i;
      ASSERT_EQ(ref.uv.max.y * static_cast<float>(height), static_cast<float>(y0 + kSide)) << "sprite " << i;
      lowest = std::max(lowest, y0 + kSide + SpriteAtlas::kPadding);
      // Every texel, and the padding's copies of the edges, where the sprite was placed.
      int wrong = 0;
      for (int y = -SpriteAtlas::kPadding; y < kSide + SpriteAtlas::kPadding; ++y) {
        for (int x = -SpriteAtlas::kPadding; x < kSide + SpriteAtlas::kPadding; ++x) {
          const uint32_t want = Texel(i, std::clamp(x, 0, kSide - 1), std::clamp(y, 0, kSide - 1));
          wrong += texels[static_cast<size_t>((y0 + y) * width + x0 + x)] != want ? 1 : 0;
        }
      }
      EXPECT_EQ(wrong, 0) << "sprite " << i << " at " << x0 << "," << y0 << " on a " << width << " x " << height
                          << " page";
    }
    // The smallest power of two that holds the shelves (64 rows at least), not the whole square.
    int rows = SpriteAtlas::kMinTextureRows;
    while (rows < lowest) rows *= 2;
    EXPECT_EQ(height, rows);
    // Nothing else on the page but the white block: the rest is clear.
    size_t covered = 0;
    for (uint32_t texel : texels) covered += texel != 0 ? 1 : 0;
    const size_t padded = kSide + 2 * SpriteAtlas::kPadding;
    const size_t white_block = (4 + 2 * SpriteAtlas::kPadding) * (4 + 2 * SpriteAtlas::kPadding);
    EXPECT_EQ(covered, static_cast<size_t>(loaded) * padded * padded + white_block);
  }
  EXPECT_EQ(widths_seen, 3);  // 512, 1024 and 2048 across
}

}  // namespace
}  // namespace lagoon
