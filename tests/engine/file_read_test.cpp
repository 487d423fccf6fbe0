// ReadRegularFile: a regular file's bytes within the limit; anything else (nothing there, a
// folder, a device, a named pipe, a file over the limit) refused at once, the path named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/base/file_read.h"
#include "tests/support/case_name.h"
#include "tests/support/fifo_deadline.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;
using testing_support::FinishesWithin;
using testing_support::MakeFifo;

constexpr std::uintmax_t kLimit = 16;

struct ReadCase {
  const char* name;
  std::function<fs::path(const fs::path& folder)> make;  // returns the path to read
  FileFault fault;
  const char* reason;  // the error after "PATH: "; empty when the read succeeds
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

fs::path WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const ReadCase kCases[] = {
    {"regular file", [](const fs::path& d) { return WriteFile(d / "ten", "0123456789"); }, FileFault::kNone, ""},
    {"exactly at the limit", [](const fs::path& d) { return WriteFile(d / "full", std::string(kLimit, 'x')); },
     FileFault::kNone, ""},
    {"one byte over", [](const fs::path& d) { return WriteFile(d / "over", std::string(kLimit + 1, 'x')); },
     FileFault::kTooLarge, "larger than 16 bytes"},
    {"nothing there", [](const fs::path& d) { return d / "none"; }, FileFault::kMissing,
     "cannot open: No such file or directory"},
    {"under a file", [](const fs::path& d) { return WriteFile(d / "plain", "x") / "inside"; }, FileFault::kMissing,
     "cannot open: Not a directory"},
    {"folder", [](const fs::path& d) { return d; }, FileFault::kFolder, "is a folder, not a file"},
    {"device", [](const fs::path&) { return fs::path("/dev/zero"); }, FileFault::kNotRegular, "not a regular file"},
    {"named pipe",
     [](const fs::path& d) {
       const std::string made = MakeFifo(d / "pipe");
       EXPECT_EQ(made, "");
       return d / "pipe";
     },
     FileFault::kNotRegular, "not a regular file"},
};

class ReadRegularFileTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  ScopedTempDir dir_{"lagoon_file_read"};
};

TEST_P(ReadRegularFileTest, ReadsOnlyARegularFileWithinTheLimit) {
  const ReadCase& c = GetParam();
  const fs::path path = c.make(dir_.Path());
  FileFault fault = FileFault::kUnreadable;
  Result<std::vector<uint8_t>> bytes = Fail("not run");
  // A pipe with no writer would block a plain open for ever.
  ASSERT_TRUE(FinishesWithin(5.0, path, [&] { bytes = ReadRegularFile(path, kLimit, &fault); }))
      << path << " was still being read after 5 s";
  EXPECT_EQ(fault, c.fault);
  if (c.fault == FileFault::kNone) {
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_EQ(*bytes, [&] {
      std::ifstream in(path, std::ios::binary);
      return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }());
    EXPECT_FALSE(bytes->empty());
  } else {
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.Error(), path.string() + ": " + c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadRegularFileTest, ::testing::ValuesIn(kCases), testing_support::LabelName());

TEST(ReadRegularFileLimitTest, AHugeFileIsRefusedWithoutReadingIt) {
  ScopedTempDir dir("lagoon_file_read_huge");
  const fs::path path = WriteFile(dir.Path() / "huge", "x");
  fs::resize_file(path, std::uintmax_t{1} << 40);  // sparse: a terabyte that costs no disk
  FileFault fault = FileFault::kNone;
  const Result<std::vector<uint8_t>> bytes = ReadRegularFile(path, std::uintmax_t{64} << 20, &fault);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(fault, FileFault::kTooLarge);
  EXPECT_EQ(bytes.Error(), path.string() + ": larger than 67108864 bytes");
}

}  // namespace
}  // namespace lagoon
