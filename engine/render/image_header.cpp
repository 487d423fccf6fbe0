// Reading a PNG's or JPEG's stated size without decoding it.
#include "engine/render/image_header.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace lagoon {

namespace {

constexpr const char* kNotAnImage = "not a PNG or JPEG image";

uint32_t BigEndian32(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
         uint32_t{bytes[at + 3]};
}

uint32_t BigEndian16(std::span<const uint8_t> bytes, size_t at) {
  return (uint32_t{bytes[at]} << 8) | uint32_t{bytes[at + 1]};
}

// The signature, then the first chunk, which must be IHDR: length, type, width, height.
Result<ImageHeader> ReadPngHeader(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
  if (bytes.size() < 24 || BigEndian32(bytes, 8) < 8) return Fail(kNotAnImage);
  for (size_t i = 0; i < 4; ++i) {
    if (bytes[12 + i] != kIhdr[i]) return Fail(kNotAnImage);
  }
  return ImageHeader{ImageFormat::Png, BigEndian32(bytes, 16), BigEndian32(bytes, 20)};
}

// Walks the markers from the start of the image to the first frame header. Each step moves
// forward by at least two bytes and never reads past the end, so a hostile file costs at
// most one pass over its own bytes.
Result<ImageHeader> ReadJpegHeader(std::span<const uint8_t> bytes) {
  size_t at = 2;  // past SOI
  for (;;) {
    if (at + 2 > bytes.size() || bytes[at] != 0xFF) return Fail(kNotAnImage);
    // Any number of 0xFF fill bytes may come before a marker's code.
    while (at + 1 < bytes.size() && bytes[at + 1] == 0xFF) ++at;
    if (at + 2 > bytes.size()) return Fail(kNotAnImage);
    const uint8_t code = bytes[at + 1];
    at += 2;
    // Markers without a length: a restart, TEM, or a stray SOI; an EOI before a frame is the end.
    if ((code >= 0xD0 && code <= 0xD8) || code == 0x01) continue;
    if (code == 0xD9 || code == 0x00) return Fail(kNotAnImage);
    if (at + 2 > bytes.size()) return Fail(kNotAnImage);
    const size_t length = BigEndian16(bytes, at);
    if (length < 2) return Fail(kNotAnImage);
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC): precision, height, width.
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) {
      if (length < 7 || at + 7 > bytes.size()) return Fail(kNotAnImage);
      return ImageHeader{ImageFormat::Jpeg, BigEndian16(bytes, at + 5), BigEndian16(bytes, at + 3)};
    }
    at += length;
  }
}

}  // namespace

Result<ImageHeader> ReadImageHeader(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPngSignature &&
      std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    return ReadPngHeader(bytes);
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return ReadJpegHeader(bytes);
  return Fail(kNotAnImage);
}

Status CheckPngChunks(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kIend[] = {'I', 'E', 'N', 'D'};
  size_t at = 8;  // past the signature
  while (at < bytes.size()) {
    // Length, type, the data, the CRC; a length has at most 31 bits.
    if (bytes.size() - at < 12) return Fail("a PNG chunk is cut short at byte " + std::to_string(at));
    const uint32_t length = BigEndian32(bytes, at);
    if (length > 0x7FFFFFFFu || length > bytes.size() - at - 12) {
      return Fail("a PNG chunk at byte " + std::to_string(at) + " says it holds " + std::to_string(length) +
                  " bytes, past the end of the file");
    }
    if (std::equal(std::begin(kIend), std::end(kIend), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4))) return {};
    at += 12 + length;
  }
  // The decoder reads on to IEND whatever the chunks before it say, past the end too.
  return Fail("the PNG ends before its IEND chunk");
}

Status CheckImageSize(const ImageHeader& header) {
  if (header.width <= kMaxImageSide && header.height <= kMaxImageSide) return {};
  return Fail(std::to_string(header.width) + " x " + std::to_string(header.height) +
              " pixels, larger than an image may be (" + std::to_string(kMaxImageSide) + " pixels on a side)");
}

}  // namespace lagoon
