// Image headers: a PNG's or JPEG's size read from its first bytes, so that a picture too
// large to hold is refused before a decoder allocates for it (a header of a few bytes can
// ask for gigabytes).
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/result.h"

namespace lagoon {

// The largest picture the game decodes, in pixels on either side: more than any screen or
// GL texture the game draws into, and at most 256 MB of RGBA.
inline constexpr int kMaxImageSide = 8192;

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
  ImageFormat format = ImageFormat::Png;
  int64_t width = 0;
  int64_t height = 0;
};

// The format and size a PNG's IHDR chunk or a JPEG's frame header (SOFn) states; anything
// else, or a header cut short, fails with "not a PNG or JPEG image".
Result<ImageHeader> ReadImageHeader(std::span<const uint8_t> bytes);

// Fails, giving the size, when the picture is larger than kMaxImageSide on a side.
Status CheckImageSize(const ImageHeader& header);

// Fails unless every chunk of the PNG, up to and with its IEND, lies within `bytes`: a decoder
// that reads past the end (a chunk's stated length, or no IEND) goes round without end.
Status CheckPngChunks(std::span<const uint8_t> bytes);

}  // namespace lagoon
