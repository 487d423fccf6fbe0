// Image headers: the size a PNG or JPEG states, read without decoding, and the limit on it;
// anything that is not one, or stops short of its size, is "not a PNG or JPEG image".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/image_header.h"
#include "tests/support/case_name.h"
#include "tests/support/image_bytes.h"

namespace lagoon {
namespace {

using testing_support::JpegStatingSize;
using testing_support::PngStatingSize;
using Bytes = std::vector<uint8_t>;

// Works on its own copy, so the caller's bytes stay whole. The size is meant to be smaller than
// the input; a larger one would pad with zeros.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// The JPEG with `segment` put between its APP0 segment and its frame header.
Bytes JpegWithBeforeFrame(const Bytes& segment, uint32_t width, uint32_t height) {
  const Bytes jpeg = JpegStatingSize(width, height);
  // SOI takes 2 bytes and APP0 18 (a 2-byte marker and 16 bytes that include its length field), so
  // the frame header's marker starts at byte 20. The segment goes in unchecked, which lets the
  // cases pass malformed ones.
  Bytes out(jpeg.begin(), jpeg.begin() + 20);  // SOI and APP0
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 20, jpeg.end());
  return out;
}

// Byte 20 is the 0xFF of the frame header's marker and byte 21 its code. Only the code changes, so
// the stated size is still there: 0xC2 makes the frame progressive, and 0xD9 turns it into the
// end-of-image marker, after which no size may be read.
Bytes JpegWithFrameCode(uint8_t code, uint32_t width, uint32_t height) {
  Bytes jpeg = JpegStatingSize(width, height);
  jpeg[21] = code;
  return jpeg;
}

// When `reads` is false the fields after it are placeholders that the test does not look at.
struct HeaderCase {
  const char* name;
  Bytes bytes;
  bool reads;  // false: "not a PNG or JPEG image"
  ImageFormat format;
  // Wide enough for a PNG's full 32-bit width: 0xFFFFFFFF stays 4294967295 here and in the
  // expected message, and does not wrap to -1.
  int64_t width, height;
  bool within_limit;
};

// GoogleTest finds this by its name and argument type and prints the case's name, where it would
// otherwise dump the raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

// The limit holds for each side and includes 8192, so 8193 x 1 fails though its area is small. The
// cuts stop inside a field. A PNG's height is bytes 20 to 23, so 22 bytes keep half of it. A
// JPEG's height is bytes 25 and 26, so 26 bytes keep its first byte only, and 5 bytes keep one
// byte of APP0's two-byte length. A segment's length counts its own two bytes, so a stated length
// of 1 is impossible.
const HeaderCase kCases[] = {
    {"small PNG", PngStatingSize(3, 2), true, ImageFormat::Png, 3, 2, true},
    {"PNG at the limit", PngStatingSize(8192, 8192), true, ImageFormat::Png, 8192, 8192, true},
    {"PNG one pixel too wide", PngStatingSize(8193, 1), true, ImageFormat::Png, 8193, 1, false},
    {"PNG one pixel too tall", PngStatingSize(1, 8193), true, ImageFormat::Png, 1, 8193, false},
    {"PNG of 20000 square", PngStatingSize(20000, 20000), true, ImageFormat::Png, 20000, 20000, false},
    {"PNG as wide as a header can say", PngStatingSize(0xFFFFFFFFu, 1), true, ImageFormat::Png, 0xFFFFFFFFu, 1, false},
    {"small JPEG", JpegStatingSize(24, 16), true, ImageFormat::Jpeg, 24, 16, true},
    {"JPEG too wide", JpegStatingSize(9000, 120), true, ImageFormat::Jpeg, 9000, 120, false},
    {"JPEG of 65535 square", JpegStatingSize(65535, 65535), true, ImageFormat::Jpeg, 65535, 65535, false},
    {"progressive JPEG", JpegWithFrameCode(0xC2, 9000, 5), true, ImageFormat::Jpeg, 9000, 5, false},
    // A Huffman table's marker sits among the frame codes but is no frame.
    {"JPEG with a table before its frame",
     JpegWithBeforeFrame({0xFF, 0xC4, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}, 40, 30), true, ImageFormat::Jpeg, 40,
     30, true},
    {"JPEG with fill bytes before its frame", JpegWithBeforeFrame({0xFF, 0xFF, 0xFF}, 9000, 2), true,
     ImageFormat::Jpeg, 9000, 2, false},
    {"JPEG with a comment before its frame", JpegWithBeforeFrame({0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}, 7, 9), true,
     ImageFormat::Jpeg, 7, 9, true},
    {"nothing", {}, false, ImageFormat::Png, 0, 0, false},
    {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, ImageFormat::Png, 0, 0, false},
    {"PNG signature only", Cut(PngStatingSize(20000, 20000), 8), false, ImageFormat::Png, 0, 0, false},
    {"PNG cut in its height", Cut(PngStatingSize(20000, 20000), 22), false, ImageFormat::Png, 0, 0, false},
    {"PNG whose first chunk is not IHDR",
     [] {
       Bytes png = PngStatingSize(20000, 20000);
       // The 8-byte signature and the 4-byte chunk length come first, so byte 12 is the first
       // letter of the chunk type. Chunk types are case-sensitive: "iHDR" is not IHDR, even with a
       // full size behind it.
       png[12] = 'i';
       return png;
     }(),
     false, ImageFormat::Png, 0, 0, false},
    {"JPEG start only", {0xFF, 0xD8}, false, ImageFormat::Png, 0, 0, false},
    {"JPEG cut in its frame header", Cut(JpegStatingSize(9000, 9000), 26), false, ImageFormat::Png, 0, 0, false},
    {"JPEG cut in a segment's length", Cut(JpegStatingSize(9000, 9000), 5), false, ImageFormat::Png, 0, 0, false},
    {"JPEG ending before a frame", JpegWithFrameCode(0xD9, 9000, 9000), false, ImageFormat::Png, 0, 0, false},
    {"JPEG with a segment too short to be one", JpegWithBeforeFrame({0xFF, 0xE1, 0x00, 0x01}, 9000, 9000), false,
     ImageFormat::Png, 0, 0, false},
    {"JPEG whose segment runs past the end", JpegWithBeforeFrame({0xFF, 0xE1, 0xFF, 0xFF}, 9000, 9000), false,
     ImageFormat::Png, 0, 0, false},
};

class ImageHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Reading and limiting are two steps: a header that states too large a size still reads well, and
// only CheckImageSize turns it down.
TEST_P(ImageHeaderTest, ReadsTheStatedSizeAndHoldsItToTheLimit) {
  const HeaderCase& c = GetParam();
  const Result<ImageHeader> header = ReadImageHeader(c.bytes);
  if (!c.reads) {
    // The streamed text is evaluated only if the check fails, that is, when there is a header to
    // take a width from. ASSERT then leaves the test.
    ASSERT_FALSE(header) << header->width << " x " << header->height;
    EXPECT_EQ(header.Error(), "not a PNG or JPEG image");
    return;
  }
  ASSERT_TRUE(header) << header.Error();
  EXPECT_EQ(header->format, c.format);
  EXPECT_EQ(header->width, c.width);
  EXPECT_EQ(header->height, c.height);
  const Status size = CheckImageSize(*header);
  EXPECT_EQ(size.Ok(), c.within_limit) << size.Error();
  if (!c.within_limit) {
    // The message is compared whole, so it must give the stated numbers unchanged, as in "9000 x
    // 120 pixels, ...".
    EXPECT_EQ(size.Error(), std::to_string(c.width) + " x " + std::to_string(c.height) +
                                " pixels, larger than an image may be (8192 pixels on a side)");
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, ImageHeaderTest, ::testing::ValuesIn(kCases), testing_support::LabelName());

// Every chunk up to IEND must lie within the file; what follows IEND is never read.
TEST(PngChunksTest, EveryChunkMustLieWithinTheFile) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;  // "" when the chunks are whole
  };
  Bytes trailing = PngStatingSize(3, 2);
  // Read as another chunk, these bytes would state a length of 4294967295 and a type of JUNK, so a
  // check that went on past IEND would report a chunk past the end.
  trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'J', 'U', 'N', 'K'});
  Bytes no_end = PngStatingSize(3, 2);
  // An IEND chunk is 12 bytes: length, type and checksum of 4 each, and no data.
  no_end.resize(no_end.size() - 12);  // whole chunks, but no IEND: the decoder reads on for it
  const Bytes whole = PngStatingSize(3, 2);
  // The signature (8) and IHDR (4 + 4 + 13 + 4 = 25) put the second chunk at byte 33. With its 8
  // bytes of data it ends at 53, and IEND brings the file to 65. Taking off 14 bytes removes IEND
  // and 2 bytes of the second chunk's checksum; keeping 35 leaves 2 of the 4 bytes of its length.
  const Case cases[] = {
      {"whole", whole, ""},
      {"bytes after IEND", trailing, ""},
      {"no IEND", no_end, "the PNG ends before its IEND chunk"},
      {"a chunk past the end", testing_support::PngWithAChunkPastTheEnd(),
       "a PNG chunk at byte 57 says it holds 1282 bytes, past the end of the file"},
      {"cut inside a chunk", Cut(whole, whole.size() - 14), "a PNG chunk at byte 33 says it holds 8 bytes, past the end of the file"},
      {"cut inside a chunk's length", Cut(whole, 35), "a PNG chunk is cut short at byte 33"},
  };
  for (const Case& c : cases) {
    const Status chunks = CheckPngChunks(c.bytes);
    // An empty expected error marks the chunks as whole, so the status itself is checked and its
    // text shown only on failure.
    if (*c.error == '\0') {
      EXPECT_TRUE(chunks) << c.name << ": " << chunks.Error();
    } else {
      EXPECT_EQ(chunks.Error(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace lagoon
