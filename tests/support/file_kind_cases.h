// What a reader of whole files must do with each kind of file: a regular file's bytes within
// the limit; anything else (nothing there, a folder, a device, a named pipe, a file over the
// limit, a huge sparse one) refused at once, the path named. One table for every reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/file_read.h"
#include "engine/base/result.h"
#include "tests/support/fifo_deadline.h"

namespace lagoon::testing_support {

inline constexpr std::uintmax_t kFileKindLimit = 16;

// A reader under test: ReadRegularFile's signature.
using WholeFileReader =
    std::function<Result<std::vector<uint8_t>>(const std::filesystem::path&, std::uintmax_t, FileFault*)>;

struct FileKindCase {
  const char* name;
  std::function<std::filesystem::path(const std::filesystem::path& folder)> make;  // returns the path to read
  FileFault fault;
  const char* reason;  // the error after "PATH: "; empty when the read succeeds
};

inline void PrintTo(const FileKindCase& c, std::ostream* out) { *out << c.name; }

inline std::filesystem::path WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

inline const std::vector<FileKindCase>& FileKindCases() {
  namespace fs = std::filesystem;
  static const std::vector<FileKindCase> cases = {
      {"regular file", [](const fs::path& d) { return WriteTextFile(d / "ten", "0123456789"); }, FileFault::kNone,
       ""},
      {"exactly at the limit",
       [](const fs::path& d) { return WriteTextFile(d / "full", std::string(kFileKindLimit, 'x')); },
       FileFault::kNone, ""},
      {"one byte over",
       [](const fs::path& d) { return WriteTextFile(d / "over", std::string(kFileKindLimit + 1, 'x')); },
       FileFault::kTooLarge, "larger than 16 bytes"},
      {"nothing there", [](const fs::path& d) { return d / "none"; }, FileFault::kMissing,
       "cannot open: No such file or directory"},
      {"under a file", [](const fs::path& d) { return WriteTextFile(d / "plain", "x") / "inside"; },
       FileFault::kMissing, "cannot open: Not a directory"},
      {"folder", [](const fs::path& d) { return d; }, FileFault::kFolder, "is a folder, not a file"},
      {"device", [](const fs::path&) { return fs::path("/dev/zero"); }, FileFault::kNotRegular,
       "not a regular file"},
      {"named pipe",
       [](const fs::path& d) {
         const std::string made = MakeFifo(d / "pipe");
         EXPECT_EQ(made, "");
         return d / "pipe";
       },
       FileFault::kNotRegular, "not a regular file"},
  };
  return cases;
}

// Runs one row through `read` in `folder`.
inline void ExpectFileKindRead(const FileKindCase& c, const std::filesystem::path& folder,
                               const WholeFileReader& read) {
  const std::filesystem::path path = c.make(folder);
  FileFault fault = FileFault::kUnreadable;
  Result<std::vector<uint8_t>> bytes = Fail("not run");
  // A pipe with no writer would block a plain open for ever.
  ASSERT_TRUE(FinishesWithin(5.0, path, [&] { bytes = read(path, kFileKindLimit, &fault); }))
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

// A terabyte file (sparse, costing no disk) in `folder` is refused by its size, unread.
inline void ExpectHugeFileRefused(const std::filesystem::path& folder, const WholeFileReader& read) {
  const std::filesystem::path path = WriteTextFile(folder / "huge", "x");
  std::filesystem::resize_file(path, std::uintmax_t{1} << 40);
  FileFault fault = FileFault::kNone;
  const Result<std::vector<uint8_t>> bytes = read(path, std::uintmax_t{64} << 20, &fault);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(fault, FileFault::kTooLarge);
  EXPECT_EQ(bytes.Error(), path.string() + ": larger than 67108864 bytes");
}

}  // namespace lagoon::testing_support
