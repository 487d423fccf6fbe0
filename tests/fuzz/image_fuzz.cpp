// Fuzzes the image codec: any bytes either decode to a whole picture or fail with a reason;
// a decoded picture saves as PNG and reads back the same, and saves as JPEG.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "engine/backends/sdl/sdl_image_codec.h"

namespace {

lagoon::ImageCodec& Codec() {
  static const std::unique_ptr<lagoon::ImageCodec> codec = lagoon::CreateSdlImageCodec();
  return *codec;
}

bool Whole(const lagoon::Texture& texture) {
  return texture.width > 0 && texture.height > 0 &&
         texture.pixels.size() == static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) *
                                      static_cast<size_t>(texture.Channels());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = Codec().Decode(std::span<const uint8_t>(data, size));
  if (!decoded) {
    if (decoded.Error().empty()) std::abort();
    return 0;
  }
  const lagoon::Texture& texture = *decoded;
  if (!Whole(texture)) std::abort();

  // PNG keeps every pixel and the format.
  auto png = Codec().EncodePng(texture);
  if (!png) std::abort();
  auto again = Codec().Decode(*png);
  if (!again || again->width != texture.width || again->height != texture.height ||
      again->format != texture.format || again->pixels != texture.pixels) {
    std::abort();
  }
  auto jpeg = Codec().EncodeJpeg(texture, 90);
  if (!jpeg || jpeg->empty()) std::abort();
  return 0;
}
