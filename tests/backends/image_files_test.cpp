// Image files through the SDL2_image codec: PNG and JPEG round trips, what a missing or
// broken file, a folder, a pipe or a picture too large gives, sprites written whole, and
// render targets read back with and without their alpha channel, left active.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/render/camera.h"
#include "engine/render/image_files.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "tests/backends/gl_frame_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/fifo_deadline.h"
#include "tests/support/image_bytes.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

// A picture whose every pixel differs, so a swapped channel, row or column shows.
Texture Gradient(int width, int height, PixelFormat format) {
  // Values go through a cast to one byte and wrap past 255. In a 5 x 3 picture none do: red runs 7
  // to 167 across, green is 11, 71 and 131 down, and alpha is 255, 205 and 155. In a 64 x 64 one
  // red wraps from x = 7 (287 becomes 31), which gives the JPEG test its busy picture.
  Texture texture = Texture::Blank(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows lie one after another with no padding, so pixel (x, y) starts at (y * width + x)
      // times the channel count, which is 4 with alpha and 3 without.
      uint8_t* p = &texture.pixels[(static_cast<size_t>(y) * width + x) * texture.Channels()];
      p[0] = static_cast<uint8_t>(40 * x + 7);
      p[1] = static_cast<uint8_t>(60 * y + 11);
      p[2] = static_cast<uint8_t>(200 - 13 * (x + y));
      if (format == PixelFormat::Rgba32) p[3] = static_cast<uint8_t>(255 - 50 * y);
    }
  }
  return texture;
}

// Reads to the end of the stream, so a file that cannot be opened gives an empty vector, not an
// error. On a named pipe it would wait for a writer, so callers must rule pipes out first.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour type byte of a PNG's header: 2 is RGB, 6 is RGB with alpha.
int PngColourType(const std::filesystem::path& path) {
  // Eight signature bytes, the chunk's length and type (4 + 4), width and height (4 + 4) and one
  // byte of bit depth come first, which puts the colour type at index 25. A shorter file gives -1,
  // which matches neither expected type.
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return bytes.size() > 25 ? bytes[25] : -1;
}

// GoogleTest builds a new fixture object for each test, so each test, and each row of a
// parameterised one, gets its own codec and its own ScopedTempDir.
class ImageFilesTest : public ::testing::Test {
 protected:
  std::unique_ptr<ImageCodec> codec_ = CreateSdlImageCodec();
  ScopedTempDir dir_{"lagoon_image_files"};
};

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in beside the one ImageFilesTest already has.
class PngRoundTripTest : public ImageFilesTest, public ::testing::WithParamInterface<PixelFormat> {};

// PNG is lossless, so the pixels must come back byte for byte. The colour type is read from the
// raw file as well, so a codec that wrote the wrong format and hid it on reading would still be
// caught.
TEST_P(PngRoundTripTest, GivesBackEveryPixelAndTheFormat) {
  auto texture = std::make_shared<const Texture>(Gradient(5, 3, GetParam()));
  const std::string path = (dir_.Path() / "picture.png").string();
  const auto sprite = SpriteFromTexture(texture, TexelRect{0, 0, 5, 3}, Vec2(0.5f, 0.5f));
  ASSERT_TRUE(SpriteToPng(*codec_, *sprite, path));
  EXPECT_EQ(PngColourType(path), GetParam() == PixelFormat::Rgba32 ? 6 : 2);
  const Result<std::shared_ptr<const Texture>> back = TextureFromFile(*codec_, path);
  ASSERT_TRUE(back) << back.Error();
  // A successful Result can still hold a null pointer, which is how a missing file is reported, so
  // both the Result and the pointer are checked before use.
  ASSERT_NE(*back, nullptr);
  EXPECT_EQ((*back)->width, 5);
  EXPECT_EQ((*back)->height, 3);
  EXPECT_EQ((*back)->format, GetParam());
  EXPECT_EQ((*back)->pixels, texture->pixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, PngRoundTripTest, ::testing::Values(PixelFormat::Rgba32, PixelFormat::Rgb24),
                         [](const auto& row) { return row.param == PixelFormat::Rgba32 ? "WithAlpha" : "WithoutAlpha"; });

// JPEG is lossy, so one flat colour is used: it has no edges to blur, and a tolerance of 6 per
// channel is enough for the middle pixel. Quality is then checked by its effect on file size.
TEST_F(ImageFilesTest, JpegRoundTripKeepsSizeAndColourAndPassesTheQualityOn) {
  Texture flat = Texture::Blank(24, 16, PixelFormat::Rgb24);
  for (size_t i = 0; i < flat.pixels.size(); i += 3) {
    flat.pixels[i] = 200, flat.pixels[i + 1] = 90, flat.pixels[i + 2] = 30;
  }
  const Sprite sprite{std::make_shared<const Texture>(flat), TexelRect{0, 0, 24, 16}, Vec2(0.5f, 0.5f)};
  const std::string path = (dir_.Path() / "flat.jpg").string();
  ASSERT_TRUE(SpriteToJpeg(*codec_, sprite, path, 95));
  const Result<std::shared_ptr<const Sprite>> back = SpriteFromFile(*codec_, path);
  ASSERT_TRUE(back) << back.Error();
  ASSERT_NE(*back, nullptr);
  const Texture& decoded = *(*back)->texture;
  EXPECT_EQ(decoded.width, 24);
  EXPECT_EQ(decoded.height, 16);
  EXPECT_EQ(decoded.format, PixelFormat::Rgb24);
  EXPECT_EQ((*back)->rect.width, 24);
  EXPECT_FLOAT_EQ((*back)->pivot.x, 0.5f);
  // Row 8, column 12 of a picture 24 wide at 3 bytes a pixel: (8 * 24 + 12) * 3 = byte 612.
  const uint8_t* middle = &decoded.pixels[(8 * 24 + 12) * 3];
  EXPECT_NEAR(middle[0], 200, 6);
  EXPECT_NEAR(middle[1], 90, 6);
  EXPECT_NEAR(middle[2], 30, 6);

  // A busy picture: a low quality makes a smaller file.
  const Sprite busy{std::make_shared<const Texture>(Gradient(64, 64, PixelFormat::Rgb24)), TexelRect{0, 0, 64, 64},
                    Vec2(0.5f, 0.5f)};
  const std::string low = (dir_.Path() / "low.jpg").string();
  const std::string high = (dir_.Path() / "high.jpg").string();
  ASSERT_TRUE(SpriteToJpeg(*codec_, busy, low, 5));
  ASSERT_TRUE(SpriteToJpeg(*codec_, busy, high, 100));
  // If the quality argument were dropped on the way to the encoder, both files would come out the
  // same size and this strict comparison would fail.
  EXPECT_LT(std::filesystem::file_size(low), std::filesystem::file_size(high));
}

// Two outcomes callers must tell apart: a missing file is a success holding null, while a file
// that exists but does not decode is a success holding a 4 x 4 texture.
TEST_F(ImageFilesTest, MissingFileGivesNothingAndABrokenOneABlankTexture) {
  const std::string missing = (dir_.Path() / "none.png").string();
  const auto texture = TextureFromFile(*codec_, missing);
  ASSERT_TRUE(texture);
  EXPECT_EQ(*texture, nullptr);
  const auto sprite = SpriteFromFile(*codec_, missing);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(*sprite, nullptr);
  EXPECT_EQ(SpriteFromTexture(nullptr, TexelRect{}, Vec2(0.5f, 0.5f)), nullptr);

  const std::filesystem::path broken = dir_.Path() / "broken.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the codec opens the file.
  std::ofstream(broken) << "not a picture";
  const auto blank = TextureFromFile(*codec_, broken.string());
  ASSERT_TRUE(blank);
  ASSERT_NE(*blank, nullptr);
  EXPECT_EQ((*blank)->width, 4);
  EXPECT_EQ((*blank)->height, 4);
}

TEST_F(ImageFilesTest, ASpriteIsWrittenWithItsWholeTexture) {
  auto texture = std::make_shared<const Texture>(Gradient(6, 4, PixelFormat::Rgba32));
  // The sprite covers just 2 x 2 texels of a 6 x 4 texture. The file must still come back 6 wide
  // with every texel, so the rect does not crop what is written.
  const auto corner = SpriteFromTexture(texture, TexelRect{2, 1, 2, 2}, Vec2(0.0f, 1.0f));
  const std::string path = (dir_.Path() / "corner.png").string();
  ASSERT_TRUE(SpriteToPng(*codec_, *corner, path));
  const auto back = TextureFromFile(*codec_, path);
  ASSERT_TRUE(back && *back != nullptr);
  EXPECT_EQ((*back)->width, 6);
  EXPECT_EQ((*back)->pixels, texture->pixels);
}

TEST_F(ImageFilesTest, WritingIntoAMissingFolderNamesThePath) {
  const Sprite sprite{std::make_shared<const Texture>(Gradient(2, 2, PixelFormat::Rgb24)), TexelRect{0, 0, 2, 2},
                      Vec2(0.5f, 0.5f)};
  const std::string path = (dir_.Path() / "no-such-folder" / "x.png").string();
  const Status written = SpriteToPng(*codec_, sprite, path);
  ASSERT_FALSE(written);
  EXPECT_NE(written.Error().find(path), std::string::npos) << written.Error();
  // The failed write must also leave nothing behind, neither the file nor the folder it would have
  // needed.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// What TextureFromFile makes of each kind of file. Pictures stated larger than the limit are
// refused before anything is decoded (a few bytes of header would otherwise cost gigabytes or
// crash the decoder); a pipe is refused without waiting for a writer.
enum class Gives { Picture, Blank, Nothing, Refusal };

// Each row makes its file through a function because the table is built before any test runs, when
// there is no temporary folder yet.
struct ImageFileCase {
  const char* name;
  std::function<std::filesystem::path(const std::filesystem::path& dir, ImageCodec& codec)> make;
  Gives gives;
  const char* reason;  // the refusal after "PATH: "; for a blank, the codec's own refusal
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, pointers included.
void PrintTo(const ImageFileCase& c, std::ostream* out) { *out << c.name; }

std::filesystem::path WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the path is returned to a caller that reads them.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

const ImageFileCase kImageFiles[] = {
    {"small PNG",
     [](const std::filesystem::path& dir, ImageCodec& codec) {
       const Sprite sprite{std::make_shared<const Texture>(Gradient(5, 3, PixelFormat::Rgba32)), TexelRect{0, 0, 5, 3},
                           Vec2(0.5f, 0.5f)};
       // EXPECT_, not ASSERT_: a fatal assertion returns void and would not compile in a lambda
       // that returns a path. The picture must stay the same 5 x 3 gradient the Picture branch
       // compares with.
       EXPECT_TRUE(SpriteToPng(codec, sprite, (dir / "small.png").string()));
       return dir / "small.png";
     },
     Gives::Picture, ""},
    {"PNG header of 20000 square",
     [](const std::filesystem::path& dir, ImageCodec&) {
       return WriteBytes(dir / "wide.png", testing_support::PngStatingSize(20000, 20000));
     },
     Gives::Refusal, "20000 x 20000 pixels, larger than an image may be (8192 pixels on a side)"},
    {"PNG header of 24000 square",
     [](const std::filesystem::path& dir, ImageCodec&) {
       // At 4 bytes a pixel this states 2,304,000,000 bytes, more than a signed 32-bit integer
       // holds, while the 20000 square (1,600,000,000) still fits. Both must be refused with the
       // same wording.
       return WriteBytes(dir / "wider.png", testing_support::PngStatingSize(24000, 24000));
     },
     Gives::Refusal, "24000 x 24000 pixels, larger than an image may be (8192 pixels on a side)"},
    {"JPEG frame header too wide",
     [](const std::filesystem::path& dir, ImageCodec&) {
       // Just one side is over 8192 and the area is small (1,080,000 pixels), so this row shows
       // that the limit applies to each side and not to the pixel count.
       return WriteBytes(dir / "wide.jpg", testing_support::JpegStatingSize(9000, 120));
     },
     Gives::Refusal, "9000 x 120 pixels, larger than an image may be (8192 pixels on a side)"},
    {"PNG chunk past the end",
     [](const std::filesystem::path& dir, ImageCodec&) {
       return WriteBytes(dir / "past.png", testing_support::PngWithAChunkPastTheEnd());
     },
     Gives::Blank, "not a PNG or JPEG image: a PNG chunk at byte 57 says it holds 1282 bytes, past the end of the file"},
    {"PNG cut in its header",
     [](const std::filesystem::path& dir, ImageCodec&) {
       std::vector<uint8_t> bytes = testing_support::PngStatingSize(20000, 20000);
       // Twenty bytes keep the stated width (bytes 16 to 19) but lose the height, so there is no
       // full size to hold against the limit. The result is a blank and not the refusal the uncut
       // header gets.
       bytes.resize(20);
       return WriteBytes(dir / "cut.png", bytes);
     },
     Gives::Blank, "not a PNG or JPEG image"},
    {"folder",
     [](const std::filesystem::path& dir, ImageCodec&) {
       std::filesystem::create_directories(dir / "folder.png");
       return dir / "folder.png";
     },
     Gives::Nothing, ""},
    {"named pipe",
     [](const std::filesystem::path& dir, ImageCodec&) {
       // Opening a pipe to read normally blocks until something opens it to write, and nothing
       // here does. This row is why the test reads under a deadline.
       EXPECT_EQ(testing_support::MakeFifo(dir / "pipe.png"), "");
       return dir / "pipe.png";
     },
     Gives::Refusal, "not a regular file"},
};

class ImageFileKindsTest : public ImageFilesTest, public ::testing::WithParamInterface<ImageFileCase> {};

TEST_P(ImageFileKindsTest, GivesAPictureABlankNothingOrARefusalNamingTheFile) {
  const ImageFileCase& c = GetParam();
  const std::filesystem::path path = c.make(dir_.Path(), *codec_);
  // Both start as failures so that a result the lambda never assigned fails the checks below with
  // "not run".
  Result<std::shared_ptr<const Texture>> texture = Fail("not run");
  Result<std::shared_ptr<const Sprite>> sprite = Fail("not run");
  ASSERT_TRUE(testing_support::FinishesWithin(5.0, path, [&] {
    texture = TextureFromFile(*codec_, path.string());
    sprite = SpriteFromFile(*codec_, path.string());
  })) << path << " was still being read after 5 s";
  switch (c.gives) {
    case Gives::Picture:
      ASSERT_TRUE(texture && *texture != nullptr) << texture.Error();
      EXPECT_EQ((*texture)->pixels, Gradient(5, 3, PixelFormat::Rgba32).pixels);
      ASSERT_TRUE(sprite && *sprite != nullptr) << sprite.Error();
      EXPECT_EQ((*sprite)->rect.width, 5);
      break;
    case Gives::Blank:
      ASSERT_TRUE(texture && *texture != nullptr) << texture.Error();
      EXPECT_EQ((*texture)->width, 4);
      EXPECT_EQ((*texture)->height, 4);
      break;
    case Gives::Nothing:
      ASSERT_TRUE(texture) << texture.Error();
      EXPECT_EQ(*texture, nullptr);
      ASSERT_TRUE(sprite) << sprite.Error();
      EXPECT_EQ(*sprite, nullptr);
      break;
    case Gives::Refusal:
      ASSERT_FALSE(texture);
      // The whole message is compared, path first, and the sprite call must give the identical
      // text, so both ways of loading report a refusal alike.
      EXPECT_EQ(texture.Error(), path.string() + ": " + c.reason);
      ASSERT_FALSE(sprite);
      EXPECT_EQ(sprite.Error(), texture.Error());
      break;
  }
  // The codec itself refuses the same bytes, for every caller that decodes from memory.
  if (std::filesystem::is_regular_file(path) && c.gives != Gives::Picture) {
    const Result<Texture> decoded = codec_->Decode(ReadBytes(path));
    ASSERT_FALSE(decoded);
    // The codec has no path to name, so its message starts straight with the reason. Only that
    // beginning is compared, because the codec may add detail after it, as for the PNG cut in its
    // header.
    EXPECT_EQ(decoded.Error().substr(0, std::string(c.reason).size()), c.reason) << decoded.Error();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ImageFileKindsTest, ::testing::ValuesIn(kImageFiles), testing_support::LabelName());

class RenderTargetTest : public GlFrameTest {
 protected:
  // A target whose top half (as seen) is one colour and bottom half another, both half
  // transparent; the renderer's window stays a different size.
  RenderTargetId PaintedTarget(Renderer& renderer) {
    const Result<RenderTargetId> target = renderer.CreateRenderTarget(8, 6);
    // EXPECT_ because this helper returns a value, which a fatal assertion cannot do.
    EXPECT_TRUE(target) << target.Error();
    renderer.SetActiveTarget(*target);
    // glClear obeys the scissor box, so the test is turned off first to paint the whole target
    // blue. It is then turned on to paint rows 3 to 5 red, and off again so that later clears are
    // not cut to that box.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 3, 8, 3);  // GL counts rows from the bottom: this is the top half
    glClearColor(1.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Puts the window back so that callers can tell whether the code under test makes the target
    // active itself.
    renderer.SetActiveTarget(RenderTargetId::Window);
    return *target;
  }
};

TEST_F(RenderTargetTest, ReadsBackWithAndWithoutAlphaAndStaysActive) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  Renderer& renderer = **started;
  // The window is 96 x 160 and the target 8 x 6, so a read that used the window's size would fail
  // the size checks.
  renderer.Resize(kWidth, kHeight);
  const RenderTargetId target = PaintedTarget(renderer);
  std::unique_ptr<ImageCodec> codec = CreateSdlImageCodec();
  ScopedTempDir dir("lagoon_render_target");

  for (const bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
    const std::filesystem::path path = dir.Path() / (alpha ? "alpha.png" : "opaque.png");
    ASSERT_EQ(renderer.ActiveTarget(), RenderTargetId::Window);
    const Status written = RenderTargetToPng(renderer, target, path.string(), alpha, *codec);
    ASSERT_TRUE(written) << written.Error();
    EXPECT_EQ(renderer.ActiveTarget(), target);
    EXPECT_EQ(PngColourType(path), alpha ? 6 : 2);
    const auto back = TextureFromFile(*codec, path.string());
    ASSERT_TRUE(back && *back != nullptr);
    const Texture& picture = **back;
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 6);
    ASSERT_EQ(picture.Channels(), alpha ? 4 : 3);
    const uint8_t* top = &picture.pixels[0];
    // First pixel of the last row: 5 rows of 8 pixels, so byte 160 with alpha and 120 without.
    const uint8_t* bottom = &picture.pixels[static_cast<size_t>(5 * 8) * picture.Channels()];
    EXPECT_EQ(top[0], 255);  // red on the top row: rows come top first
    EXPECT_EQ(top[2], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[2], 255);
    if (alpha) {
      // An alpha of 0.5 is 127.5 in a byte, which a driver may store as 127 or 128.
      EXPECT_NEAR(top[3], 128, 1);
    }
    // RenderTargetToPng leaves the target active. Without this reset the second pass would fail
    // its opening check, and its check that the call activates the target would prove nothing.
    renderer.SetActiveTarget(RenderTargetId::Window);
  }
}

TEST_F(RenderTargetTest, SceneOnlyFillsTheTargetAtItsOwnSize) {
  Result<std::unique_ptr<Renderer>> started = CreateGlRenderer(assets_, meshes_, log_);
  ASSERT_TRUE(started) << started.Error();
  Renderer& renderer = **started;
  renderer.Resize(kWidth, kHeight);
  Scene scene(log_);
  GameObject& eye = scene.CreateObject("Camera");
  eye.SetTag(Camera::kMainTag);
  eye.AddComponent<Camera>();
  scene.Step(1.0 / 60.0);
  // Painted first so that leftovers can be seen: both halves have zero green, so a pixel the scene
  // failed to cover fails the green check below.
  const RenderTargetId target = PaintedTarget(renderer);
  renderer.SetActiveTarget(target);
  renderer.RenderSceneOnly(scene);
  const Result<Texture> picture = renderer.ReadActiveTarget(PixelFormat::Rgb24);
  ASSERT_TRUE(picture) << picture.Error();
  // The sky replaced the painted halves (which had no green) everywhere, corners included.
  ASSERT_EQ(picture->pixels.size(), 8u * 6u * 3u);
  for (size_t i = 0; i < picture->pixels.size(); i += 3) EXPECT_GT(picture->pixels[i + 1], 20) << "pixel " << i / 3;
  EXPECT_GT(picture->pixels[2], picture->pixels[0]);  // blue above
  // The target is destroyed while it is active, and the renderer must fall back to the window
  // instead of keeping an id that no longer exists. A target with a zero side must then be
  // refused.
  renderer.DestroyRenderTarget(target);
  EXPECT_EQ(renderer.ActiveTarget(), RenderTargetId::Window);
  EXPECT_FALSE(renderer.CreateRenderTarget(0, 4));
}

// The null renderer hands out targets but has no pixels to read. The error must name the renderer,
// which shows that the failure comes from reading the target and not from the null codec.
TEST(NullRendererTest, TargetsHoldNoPicture) {
  NullRenderer renderer;
  const Result<RenderTargetId> target = renderer.CreateRenderTarget(4, 4);
  ASSERT_TRUE(target);
  NullImageCodec codec;
  const Status written = RenderTargetToPng(renderer, *target, "/tmp/never.png", false, codec);
  ASSERT_FALSE(written);
  EXPECT_NE(written.Error().find("null renderer"), std::string::npos) << written.Error();
  // The target ends up active even though the export failed, so a caller that wants the window
  // back must restore it on failure as well as on success.
  EXPECT_EQ(renderer.ActiveTarget(), *target);
}

}  // namespace
}  // namespace lagoon
