// Texture and Sprite: pictures the engine holds in memory (rows top first, 8 bits a channel)
// and rectangles cut from them; ImageCodec turns them into PNG or JPEG bytes and back. A
// backend: the SDL2_image one (sdl_image_codec.h) and a null one that knows no format.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/result.h"
#include "engine/base/vec.h"

namespace lagoon {

enum class PixelFormat { Rgb24, Rgba32 };

struct Texture {
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba32;
  std::vector<uint8_t> pixels;  // width * height * Channels() bytes, top row first

  int Channels() const { return format == PixelFormat::Rgba32 ? 4 : 3; }
  // A blank (transparent black) picture of that size.
  static Texture Blank(int width, int height, PixelFormat format);
};

// A texel rectangle of a texture, in pixels from the top-left corner.
struct TexelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  TexelRect rect;
  Vec2 pivot{0.5f, 0.5f};  // normalised, within the rectangle
};

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // A PNG or JPEG file's bytes as a picture; a picture with alpha comes back as Rgba32.
  virtual Result<Texture> Decode(std::span<const uint8_t> bytes) = 0;
  virtual Result<std::vector<uint8_t>> EncodePng(const Texture& texture) = 0;
  // `quality` goes to the encoder as it is (1 to 100 in practice).
  virtual Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality) = 0;
};

// For headless runs: every call fails, saying there is no image codec.
class NullImageCodec final : public ImageCodec {
 public:
  Result<Texture> Decode(std::span<const uint8_t>) override { return Fail("no image decoder in this build"); }
  Result<std::vector<uint8_t>> EncodePng(const Texture&) override { return Fail("no PNG encoder in this build"); }
  Result<std::vector<uint8_t>> EncodeJpeg(const Texture&, int) override {
    return Fail("no JPEG encoder in this build");
  }
};

}  // namespace lagoon
