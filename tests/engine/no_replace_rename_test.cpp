// Taking a name without replacing what holds it, by each way the system may offer: the
// kernel's no-replace rename, a hard link and the old name removed (systems without the
// former), and a check then a plain rename (file systems without hard links). Each must
// refuse a taken name and lose nothing; on Linux the fallbacks only run when a test picks them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/base/new_file.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class NoReplaceRenameTest : public ::testing::TestWithParam<NoReplaceRename> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lagoon-no-replace-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    UseNoReplaceRenameForTesting(GetParam());
  }
  void TearDown() override {
    UseNoReplaceRenameForTesting(NoReplaceRename::kBest);
    std::error_code error;
    fs::remove_all(dir_, error);
  }

  // Every name in the folder, hidden ones too (a temporary left behind), sorted.
  std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_P(NoReplaceRenameTest, AFreeNameIsTakenAndTheOldNameIsGone) {
  std::ofstream(dir_ / "from.db") << "store";
  ASSERT_EQ(RenameNoReplace(dir_ / "from.db", dir_ / "to.db"), 0);
  EXPECT_EQ(ReadText(dir_ / "to.db"), "store");
  EXPECT_EQ(Entries(), std::vector<std::string>{"to.db"});
}

TEST_P(NoReplaceRenameTest, ATakenNameIsRefusedAndBothFilesStayAsTheyWere) {
  std::ofstream(dir_ / "from.db") << "new store";
  std::ofstream(dir_ / "to.db") << "old store";
  EXPECT_EQ(RenameNoReplace(dir_ / "from.db", dir_ / "to.db"), EEXIST);
  EXPECT_EQ(ReadText(dir_ / "from.db"), "new store");
  EXPECT_EQ(ReadText(dir_ / "to.db"), "old store");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"from.db", "to.db"}));
}

TEST_P(NoReplaceRenameTest, AMissingFileIsReportedAndNothingIsMade) {
  EXPECT_EQ(RenameNoReplace(dir_ / "none.db", dir_ / "to.db"), ENOENT);
  EXPECT_TRUE(Entries().empty());
}

TEST_P(NoReplaceRenameTest, NewFilesNeverReplaceAndTakeTheNextFreeNumber) {
  std::ofstream(dir_ / "shot.png") << "first";
  const Status refused = WriteNewFile(dir_ / "shot.png", Bytes("second"), 0644);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().find((dir_ / "shot.png").string() + ": it exists already"), std::string::npos)
      << refused.Error();
  EXPECT_EQ(ReadText(dir_ / "shot.png"), "first");
  EXPECT_EQ(Entries(), std::vector<std::string>{"shot.png"});  // no temporary left

  const Result<fs::path> numbered = WriteNewNumberedFile(dir_, "shot", ".png", Bytes("second"), 0644);
  ASSERT_TRUE(numbered) << numbered.Error();
  EXPECT_EQ(*numbered, dir_ / "shot_2.png");
  EXPECT_EQ(ReadText(dir_ / "shot.png"), "first");
  EXPECT_EQ(ReadText(dir_ / "shot_2.png"), "second");
  ASSERT_TRUE(WriteNewFile(dir_ / "free.png", Bytes("third"), 0644));
  EXPECT_EQ(ReadText(dir_ / "free.png"), "third");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"free.png", "shot.png", "shot_2.png"}));
}

INSTANTIATE_TEST_SUITE_P(EachWay, NoReplaceRenameTest,
                         ::testing::Values(NoReplaceRename::kBest, NoReplaceRename::kLinkThenUnlink,
                                           NoReplaceRename::kCheckThenRename),
                         [](const ::testing::TestParamInfo<NoReplaceRename>& each) {
                           switch (each.param) {
                             case NoReplaceRename::kBest: return "Best";
                             case NoReplaceRename::kLinkThenUnlink: return "LinkThenUnlink";
                             case NoReplaceRename::kCheckThenRename: return "CheckThenRename";
                           }
                           return "Unknown";
                         });

}  // namespace
}  // namespace lagoon
