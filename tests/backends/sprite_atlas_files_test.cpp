// What the sprite atlas and the UI font read: a named pipe, a folder or a picture stated too
// large in place of a sprite is drawn plain at once, with one log line naming the file; a
// pipe in place of the font fails its start at once.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/gl/sprite_atlas.h"
#include "engine/backends/gl/text_cache.h"
#include "engine/render/font.h"
#include "engine/backends/fontconfig/fontconfig_lookup.h"
#include "tests/backends/gl_frame_fixture.h"
#include "tests/support/fifo_deadline.h"
#include "tests/support/image_bytes.h"
#include "tests/support/require_all.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;
using testing_support::FinishesWithin;
using testing_support::MakeFifo;

bool IsWhite(const SpriteRef& ref, const SpriteAtlas& atlas) {
  const SpriteRef white = atlas.White();
  return ref.texture == white.texture && ref.uv.min == white.uv.min && ref.uv.max == white.uv.max;
}

int LinesMentioning(const Log& log, const std::string& text) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

class SpriteAtlasFilesTest : public GlFrameTest {
 protected:
  void WritePng(const std::string& name, int size) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (assets_ / name).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
};

TEST_F(SpriteAtlasFilesTest, APipeAFolderOrAHugePictureIsDrawnPlainAtOnceAndNamed) {
  SpriteAtlas atlas;
  const Status started = atlas.Init(assets_, log_);
  ASSERT_TRUE(started) << started.Error();
  fs::create_directories(assets_ / "sprites" / "folder.png");
  ASSERT_EQ(MakeFifo(assets_ / "sprites" / "pipe.png"), "");
  const std::vector<uint8_t> huge = testing_support::PngStatingSize(20000, 20000);
  std::ofstream(assets_ / "sprites" / "huge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  WritePng("sprites/good.png", 6);

  const struct {
    const char* name;
    const char* reason;
  } kPlain[] = {
      {"sprites/pipe.png", "not a regular file"},
      {"sprites/folder.png", "is a folder, not a file"},
      {"sprites/huge.png", "20000 x 20000 pixels"},
  };
  for (const auto& c : kPlain) {
    SCOPED_TRACE(c.name);
    SpriteRef ref;
    ASSERT_TRUE(FinishesWithin(5.0, assets_ / c.name, [&] { ref = atlas.Find(c.name); }))
        << c.name << " was still being read after 5 s";
    EXPECT_TRUE(IsWhite(ref, atlas));
    EXPECT_EQ(LinesMentioning(log_, (assets_ / c.name).string() + ": " + c.reason), 1);
    atlas.Find(c.name);  // asked again: not read again, not logged again
    EXPECT_EQ(LinesMentioning(log_, (assets_ / c.name).string()), 1);
  }
  EXPECT_FALSE(IsWhite(atlas.Find("sprites/good.png"), atlas));
  EXPECT_EQ(LinesMentioning(log_, "good.png"), 0);
}

TEST(TextCacheFileTest, APipeInPlaceOfTheFontFailsAtOnceNamingIt) {
  ScopedTempDir dir("lagoon_text_cache_files");
  const fs::path pipe = dir.Path() / "font.ttf";
  ASSERT_EQ(MakeFifo(pipe), "");
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, LAGOON_ASSETS_DIR);
  ASSERT_TRUE(fonts) << fonts.Error();
  // In either face's place.
  for (const UiFonts& with_pipe : {UiFonts{pipe, fonts->japanese}, UiFonts{fonts->latin, pipe}}) {
    TextCache cache;
    Status started;
    ASSERT_TRUE(FinishesWithin(5.0, pipe, [&] { started = cache.Init(with_pipe); }))
        << "the font was still being read after 5 s";
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Error(), "UI text: could not open the font " + pipe.string() + ": not a regular file");
  }
}

TEST(TextCacheFileTest, TheFontReadByTheCacheMeasuresAsOpenedFromItsFile) {
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, LAGOON_ASSETS_DIR);
  ASSERT_TRUE(fonts) << fonts.Error();
  TextCache cache;
  const Status started = cache.Init(*fonts);
  ASSERT_TRUE(started) << started.Error();
  // The same widths as each face opened from its file, plus the outline on each side: Latin
  // letters from the Latin face, kanji from the Japanese one, and a string of both the sum.
  TTF_Font* latin = TTF_OpenFont(fonts->latin.c_str(), 32);
  TTF_Font* japanese = TTF_OpenFont(fonts->japanese.c_str(), 32);
  ASSERT_NE(latin, nullptr) << TTF_GetError();
  ASSERT_NE(japanese, nullptr) << TTF_GetError();
  const auto width = [](TTF_Font* font, const char* text) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    int w = 0;
    int h = 0;
    EXPECT_EQ(TTF_SizeUTF8(font, text, &w, &h), 0) << TTF_GetError();
    return w;
  };
  const char* settings = "\xE8\xA8\xAD\xE5\xAE\x9A";  // "settings" in Japanese
  const int lagoon = width(latin, "Lagoon");
  const int kanji = width(japanese, settings);
  EXPECT_GT(lagoon, 32);
  EXPECT_NE(lagoon, width(japanese, "Lagoon"));  // else the faces could not be told apart
  EXPECT_GT(kanji, 32);
  EXPECT_EQ(cache.Measure("Lagoon", 32), static_cast<float>(lagoon + 2));
  EXPECT_EQ(cache.Measure(settings, 32), static_cast<float>(kanji + 2));
  EXPECT_EQ(cache.Measure(std::string("Lagoon") + settings, 32), static_cast<float>(lagoon + kanji + 2));
  TTF_CloseFont(latin);
  TTF_CloseFont(japanese);
}

TEST(TextCacheFileTest, TheFontIsReadWhereItsGlyphsAreNotHeldWholeAndACutFileDoesNotCrash) {
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, LAGOON_ASSETS_DIR);
  ASSERT_TRUE(fonts) << fonts.Error();
  ScopedTempDir dir("lagoon_text_cache_view");
  const fs::path copy = dir.Path() / "font.ttf";
  fs::copy_file(fonts->japanese, copy);
  const auto file_bytes = static_cast<size_t>(fs::file_size(copy));
  ASSERT_GT(file_bytes, size_t{1} << 20) << "a font with Japanese glyphs is larger than this";

  TextCache cache;
  const size_t heap_before = mallinfo2().uordblks;
  const Status started = cache.Init(UiFonts{fonts->latin, copy});
  ASSERT_TRUE(started) << started.Error();
  ASSERT_GT(cache.Measure("Lagoon", 32), 0.0f);
  // Both fonts open and measuring: what they hold is their tables, far from the file.
  EXPECT_LT(mallinfo2().uordblks - heap_before, file_bytes / 4);

  // Cut short under the open fonts: glyphs not yet read fail instead of crashing the game.
  fs::resize_file(copy, 0);
  cache.Measure("\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84", 32);  // "new" in Japanese: glyphs not read so far
  EXPECT_GT(cache.Measure("Lagoon", 32), 0.0f);
}

}  // namespace
}  // namespace lagoon
