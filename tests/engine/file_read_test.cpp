// ReadRegularFile and the POSIX asset reader: a regular file's bytes within the limit;
// anything else (nothing there, a folder, a device, a named pipe, a file over the limit)
// refused at once, the path named.
#include <gtest/gtest.h>

#include "engine/base/asset_files.h"
#include "engine/base/file_read.h"
#include "tests/support/case_name.h"
#include "tests/support/file_kind_cases.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

using testing_support::FileKindCase;

Result<std::vector<uint8_t>> ReadPosixAsset(const std::filesystem::path& path, std::uintmax_t limit,
                                            FileFault* fault) {
  PosixAssetFiles files;
  return files.Read(path, limit, fault);
}

class ReadRegularFileTest : public ::testing::TestWithParam<FileKindCase> {
 protected:
  ScopedTempDir dir_{"lagoon_file_read"};
};

TEST_P(ReadRegularFileTest, ReadsOnlyARegularFileWithinTheLimit) {
  testing_support::ExpectFileKindRead(GetParam(), dir_.Path(), ReadRegularFile);
}

TEST_P(ReadRegularFileTest, ThePosixAssetReaderReadsTheSame) {
  testing_support::ExpectFileKindRead(GetParam(), dir_.Path(), ReadPosixAsset);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadRegularFileTest, ::testing::ValuesIn(testing_support::FileKindCases()),
                         testing_support::LabelName());

TEST(ReadRegularFileLimitTest, AHugeFileIsRefusedWithoutReadingIt) {
  ScopedTempDir dir("lagoon_file_read_huge");
  testing_support::ExpectHugeFileRefused(dir.Path(), ReadRegularFile);
}

}  // namespace
}  // namespace lagoon
