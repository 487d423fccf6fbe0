// SdlImageCodec: textures to and from PNG and JPEG bytes with SDL2_image, in memory.
#include "engine/backends/sdl/sdl_image_codec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/image_header.h"

namespace lagoon {

namespace {

// An SDL stream that appends what is written to a byte vector.
struct ByteSink {
  // The stream stores only the address of `bytes`, so the vector must stay alive and in place
  // until the stream is closed. Returns null when SDL cannot allocate the stream.
  static SDL_RWops* Open(std::vector<uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Bytes(self).size()); };
    // Offset and origin are ignored and the end is reported as the position, because writes can
    // only append.
    stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 { return static_cast<Sint64>(Bytes(self).size()); };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
      const auto* from = static_cast<const uint8_t*>(data);
      // SDL counts in objects, not bytes: size 4 and count 10 append 40 bytes and return 10. A
      // smaller return would read as a failed write.
      Bytes(self).insert(Bytes(self).end(), from, from + size * count);
      return count;
    };
    // Frees the stream alone; the vector belongs to the caller and keeps the encoded bytes.
    stream->close = [](SDL_RWops* self) -> int {
      SDL_FreeRW(self);
      return 0;
    };
    return stream;
  }
  static std::vector<uint8_t>& Bytes(SDL_RWops* self) {
    return *static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
  }
};

bool HoldsPicture(const Texture& texture) {
  // The sizes are widened before multiplying so the product cannot overflow an int. A 100 by 50
  // texture with three channels needs 15000 bytes; more is accepted.
  return texture.width > 0 && texture.height > 0 &&
         texture.pixels.size() >= static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) *
                                      static_cast<size_t>(texture.Channels());
}

class SdlImageCodec final : public ImageCodec {
 public:
  Result<Texture> Decode(std::span<const uint8_t> bytes) override {
    Result<SDL_Surface*> decoded = DecodeSurface(bytes);
    if (!decoded) return Fail(decoded.Error());
    SDL_Surface* loaded = *decoded;
    // A palette image can keep its transparency in the palette or a colour key, which the pixel
    // format alone does not show, so it is treated as having alpha.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->palette != nullptr;
    const PixelFormat format = alpha ? PixelFormat::Rgba32 : PixelFormat::Rgb24;
    // Both target formats name byte order in memory, R first, whatever the machine's endianness.
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(loaded, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    // Freed before the null check so that a failed conversion does not leak it.
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return Fail(std::string("cannot convert the image: ") + SDL_GetError());
    Texture texture = Texture::Blank(converted->w, converted->h, format);
    const size_t row = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.Channels());
    for (int y = 0; y < texture.height; ++y) {
      // Copied row by row because SDL may pad rows: five RGB pixels take 15 bytes, but the pitch
      // can be 16. The texture's rows are packed.
      std::memcpy(texture.pixels.data() + static_cast<size_t>(y) * row,
                  static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * static_cast<size_t>(converted->pitch),
                  row);
    }
    SDL_FreeSurface(converted);
    return texture;
  }

  Result<std::vector<uint8_t>> EncodePng(const Texture& texture) override {
    // The final 1 makes SDL_image close the sink, which is why Encode does not close it.
    return Encode(texture, [](SDL_Surface* surface, SDL_RWops* sink) { return IMG_SavePNG_RW(surface, sink, 1); });
  }

  Result<std::vector<uint8_t>> EncodeJpeg(const Texture& texture, int quality) override {
    return Encode(texture, [quality](SDL_Surface* surface, SDL_RWops* sink) {
      return IMG_SaveJPG_RW(surface, sink, 1, quality);
    });
  }

 private:
  // Save takes the surface and the sink, must close the sink, and returns 0 on success; PNG and
  // JPEG differ only in this step.
  template <class Save>
  Result<std::vector<uint8_t>> Encode(const Texture& texture, Save save) {
    // SDL receives a bare pointer without a length, so a short pixel buffer would be read past its
    // end.
    if (!HoldsPicture(texture)) return Fail("the texture has fewer pixels than its size");
    const bool alpha = texture.format == PixelFormat::Rgba32;
    // NOTE: SDL wants a mutable pointer for a surface over borrowed pixels; saving only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(texture.pixels.data()), texture.width, texture.height, alpha ? 32 : 24,
        texture.width * texture.Channels(), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return Fail(SDL_GetError());
    std::vector<uint8_t> bytes;
    SDL_RWops* sink = ByteSink::Open(bytes);
    const int result = sink != nullptr ? save(surface, sink) : -1;
    // The pixels were borrowed, so this frees only the surface and leaves the texture untouched.
    SDL_FreeSurface(surface);
    // Empty output counts as a failure even when the save reports success.
    if (result != 0 || bytes.empty()) return Fail(std::string("cannot encode the image: ") + IMG_GetError());
    return bytes;
  }
};

}  // namespace

std::unique_ptr<ImageCodec> CreateSdlImageCodec() { return std::make_unique<SdlImageCodec>(); }

Result<SDL_Surface*> DecodeSurface(std::span<const uint8_t> bytes) {
  // SDL_RWFromConstMem takes its length as an int, so a larger size would not survive the cast
  // below.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return Fail("not a PNG or JPEG image");
  const Result<ImageHeader> header = ReadImageHeader(bytes);
  if (!header) return Fail(header.Error());
  // The size comes from the header alone, so an oversized picture is refused before memory for its
  // pixels is allocated.
  if (Status size = CheckImageSize(*header); !size) return Fail(size.Error());
  if (header->format == ImageFormat::Png) {
    if (Status chunks = CheckPngChunks(bytes); !chunks) return Fail(std::string("not a PNG or JPEG image: ") + chunks.Error());
  }
  // The decoder of the format the header names, never SDL_image's guess: its guessing tries
  // every format it knows on bytes that are not a picture (its SVG reader leaks on them).
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return Fail(std::string("not a PNG or JPEG image: ") + SDL_GetError());
  SDL_Surface* loaded = header->format == ImageFormat::Png ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
  // The IMG_Load calls for a single format leave the stream open, so it is closed here whether or
  // not decoding worked. The surface has its own pixels and does not need `bytes` afterwards.
  SDL_RWclose(stream);
  if (loaded == nullptr) return Fail(std::string("not a PNG or JPEG image: ") + IMG_GetError());
  return loaded;
}

}  // namespace lagoon
