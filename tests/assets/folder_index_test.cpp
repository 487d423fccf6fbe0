// Each shipped folder the game lists has an index naming exactly its files: a phone's package
// cannot be listed, so a file left out of the index is a file the phone never loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/asset_files.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

// The names in `from` that `other` lacks, one a line.
std::string Missing(const std::vector<std::string>& from, const std::vector<std::string>& other) {
  std::vector<std::string> lacking;
  std::set_difference(from.begin(), from.end(), other.begin(), other.end(), std::back_inserter(lacking));
  std::string lines;
  for (const std::string& name : lacking) lines += "  " + name + "\n";
  return lines;
}

TEST(FolderIndexTest, EachListedFoldersIndexNamesExactlyItsFiles) {
  for (const char* folder : {"templates"}) {
    const fs::path path = fs::path(LAGOON_ASSETS_DIR) / folder;
    const fs::path index = path / kFolderIndexName;
    PosixAssetFiles files;
    const Result<std::vector<std::string>> listed = ReadFolderIndex(files, path);
    ASSERT_TRUE(listed) << listed.Error();
    const Result<std::vector<std::string>> present = ListFolderFiles(path);
    ASSERT_TRUE(present) << present.Error();
    ASSERT_FALSE(present->empty()) << path << " holds no files";
    EXPECT_EQ(Missing(*present, *listed), "") << "in " << path.string() << " but not listed in " << index.string()
                                               << " (add each name on a line of its own)";
    EXPECT_EQ(Missing(*listed, *present), "") << "listed in " << index.string() << " but not in " << path.string()
                                               << " (remove each name from the index)";
  }
}

}  // namespace
}  // namespace lagoon
