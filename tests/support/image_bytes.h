// Small image files made in the test: a PNG whose header states any size (its chunks' CRCs
// right, so only the size is wrong) and a JPEG that holds little more than a frame header.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace lagoon::testing_support {

inline uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One chunk: length, type, data, and the CRC over type and data.
inline void PutPngChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()), 4);
  const size_t typed = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + typed, out.size() - typed), 4);
}

// A well-formed PNG of `width` x `height` RGBA pixels whose image data is one empty deflate
// stream: some 70 bytes that a decoder believes until it has allocated the whole picture.
inline std::vector<uint8_t> PngStatingSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, width, 4);
  PutBigEndian(header, height, 4);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  PutPngChunk(png, "IHDR", header);
  PutPngChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  PutPngChunk(png, "IEND", {});
  return png;
}

// SOI, an APP0 segment, a baseline frame header (SOF0) of `width` x `height` with three
// components, then EOI: no tables or scan, so nothing past the header decodes.
inline std::vector<uint8_t> JpegStatingSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> jpeg;
  auto put = [&jpeg](std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) jpeg.push_back(byte);
  };
  put({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  put({0xFF, 0xC0, 0x00, 0x11, 0x08});
  PutBigEndian(jpeg, height, 2);
  PutBigEndian(jpeg, width, 2);
  put({0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9});
  return jpeg;
}

// A 4 x 4 palette PNG whose tRNS chunk says it holds 1282 bytes where 42 are left (found by
// the image fuzzer): SDL_image and libpng read that chunk again and again, without end.
inline std::vector<uint8_t> PngWithAChunkPastTheEnd() {
  return {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x02, 0x03, 0x00, 0x00, 0x00, 0xD4, 0x9F, 0x76,
    0xED, 0x00, 0x00, 0x00, 0x0C, 0x50, 0x4C, 0x54, 0x45, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x9B, 0xC0, 0x13, 0xDC, 0x00, 0x00, 0x05, 0x02, 0x74, 0x52, 0x4E,
    0x53, 0x00, 0x80, 0x9B, 0x2B, 0x4E, 0x18, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x90, 0x66, 0x00, 0x43, 0x00, 0x01, 0xB8, 0x00, 0x6D, 0x94, 0x08, 0x8B, 0x0D, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
  };
}

}  // namespace lagoon::testing_support
