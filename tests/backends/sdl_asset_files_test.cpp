// SdlAssetFiles: the same file kinds as ReadRegularFile, read through SDL's I/O, with the same
// refusals and messages; and a real asset, byte for byte.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_asset_files.h"
#include "tests/support/case_name.h"
#include "tests/support/file_kind_cases.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

using testing_support::FileKindCase;

// The shared file checks take this as a callback. It makes a new SdlAssetFiles on each call, so no
// reader object carries over between reads.
Result<std::vector<uint8_t>> ReadThroughSdl(const std::filesystem::path& path, std::uintmax_t limit, FileFault* fault) {
  SdlAssetFiles files;
  return files.Read(path, limit, fault);
}

class SdlAssetFilesTest : public ::testing::TestWithParam<FileKindCase> {
 protected:
  ScopedTempDir dir_{"lagoon_sdl_asset_files"};
};

TEST_P(SdlAssetFilesTest, ReadsOnlyARegularFileWithinTheLimit) {
  testing_support::ExpectFileKindRead(GetParam(), dir_.Path(), ReadThroughSdl);
}

INSTANTIATE_TEST_SUITE_P(Files, SdlAssetFilesTest, ::testing::ValuesIn(testing_support::FileKindCases()),
                         testing_support::LabelName());

TEST(SdlAssetFilesLimitTest, AHugeFileIsRefusedWithoutReadingIt) {
  ScopedTempDir dir("lagoon_sdl_asset_files_huge");
  testing_support::ExpectHugeFileRefused(dir.Path(), ReadThroughSdl);
}

// A stream as a phone's package may give one: no size to tell, or a wrong one, and perhaps a
// read that fails part way.
struct PackageStream {
  std::string bytes;
  Sint64 told_size;  // what SDL_RWsize answers: -1 for "cannot say"
  size_t fails_at;   // a read starting here fails; npos for never
  size_t at = 0;
};

// SDL's callbacks are plain function pointers, so the lambdas capture nothing and find their
// PackageStream through hidden.unknown.data1. The stream only borrows source, which must outlive
// it.
SDL_RWops* OpenPackageStream(PackageStream* source) {
  SDL_RWops* stream = SDL_AllocRW();
  stream->hidden.unknown.data1 = source;
  stream->size = [](SDL_RWops* self) { return static_cast<PackageStream*>(self->hidden.unknown.data1)->told_size; };
  // SDL_SetError returns -1, which SDL takes as a failed seek, so the size cannot be found by
  // seeking to the end either.
  stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return SDL_SetError("no seeking"); };
  stream->read = [](SDL_RWops* self, void* out, size_t size, size_t count) -> size_t {
    auto& from = *static_cast<PackageStream*>(self->hidden.unknown.data1);
    if (from.at == from.fails_at) {
      SDL_SetError("the package is damaged");
      return 0;
    }
    // Cuts a read short at fails_at so that the next one starts exactly there and fails: with 90
    // KiB of bytes and fails_at at 64 KiB, a larger request from 0 gets 65536 bytes. At the end of
    // the bytes n is 0, the same return value as a failure but with no SDL error set.
    const size_t n = std::min(size * count, std::min(from.bytes.size(), from.fails_at) - from.at);
    std::memcpy(out, from.bytes.data() + from.at, n);
    from.at += n;
    return n / size;
  };
  stream->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
  stream->close = [](SDL_RWops* self) {
    // Frees only what SDL_AllocRW made; the PackageStream stays with the test.
    SDL_FreeRW(self);
    return 0;
  };
  return stream;
}

struct StreamCase {
  const char* name;
  size_t length;
  Sint64 told_size;
  size_t fails_at;
  FileFault fault;
  const char* reason;
};

constexpr size_t kNever = std::string::npos;
constexpr std::uintmax_t kStreamLimit = 100 * 1024;  // more than one read's chunk

// The stream that tells 10 but holds 307200 bytes can be refused only by counting the bytes that
// really arrive, since its told size is within the limit.
const StreamCase kStreamCases[] = {
    {"size told, within the limit", 90 * 1024, 90 * 1024, kNever, FileFault::kNone, ""},
    {"size unknown, at the limit", kStreamLimit, -1, kNever, FileFault::kNone, ""},
    // Refused by its size before any read: one would fail.
    {"size told, over the limit", kStreamLimit + 1, kStreamLimit + 1, 0, FileFault::kTooLarge,
     "larger than 102400 bytes"},
    {"size unknown, over the limit", kStreamLimit + 1, -1, kNever, FileFault::kTooLarge, "larger than 102400 bytes"},
    {"size told too small, over the limit", 300 * 1024, 10, kNever, FileFault::kTooLarge, "larger than 102400 bytes"},
    {"a read fails after the first chunk", 90 * 1024, 90 * 1024, 64 * 1024, FileFault::kUnreadable,
     "cannot read: the package is damaged"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class SdlAssetStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(SdlAssetStreamTest, ReadsAWholeStreamWithinTheLimit) {
  const StreamCase& c = GetParam();
  std::string content(c.length, '\0');
  // i * 7 alone repeats every 256 bytes, so a 64 KiB piece read twice or out of place would look
  // right. i / 251 shifts the pattern: byte 0 is 0, while byte 65536 is 0 + 261, cut to 5.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
  PackageStream source{content, c.told_size, c.fails_at};
  // Starts as a fault so that the successful cases prove kNone was really written.
  FileFault fault = FileFault::kUnreadable;
  const Result<std::vector<uint8_t>> bytes =
      ReadAssetStream(OpenPackageStream(&source), "sounds/splash.ogg", kStreamLimit, &fault);
  EXPECT_EQ(fault, c.fault);
  if (c.fault == FileFault::kNone) {
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_TRUE(*bytes == std::vector<uint8_t>(content.begin(), content.end()));
  } else {
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.Error(), std::string("sounds/splash.ogg: ") + c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, SdlAssetStreamTest, ::testing::ValuesIn(kStreamCases), testing_support::LabelName());

// A scene, and a font larger than one read's chunk, so that stream is read in several pieces.
TEST(SdlAssetFilesRealTest, ReadsAnAssetWhole) {
  for (const char* asset : {"scenes/main.json", "fonts/Quicksand-Bold.ttf"}) {
    const std::filesystem::path path = std::filesystem::path(LAGOON_ASSETS_DIR) / asset;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // istreambuf_iterator takes raw bytes without skipping whitespace, giving a reference copy
    // that does not pass through SDL.
    const std::vector<uint8_t> expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    FileFault fault = FileFault::kUnreadable;
    // 64 << 20 is 67108864 bytes, 64 MiB.
    const Result<std::vector<uint8_t>> bytes = SdlAssetFiles().Read(path, std::uintmax_t{64} << 20, &fault);
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_EQ(fault, FileFault::kNone);
    EXPECT_TRUE(*bytes == expected) << path << ": " << bytes->size() << " bytes read of " << expected.size();
  }
}

}  // namespace
}  // namespace lagoon
