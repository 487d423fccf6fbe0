// The asset seam: scenes with their includes and images are read through the reader
// installed, from paths no file system holds (as in a phone's package), and the reader before
// comes back when the installed one goes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/asset_files.h"
#include "engine/data/scene_loader.h"
#include "engine/register.h"
#include "engine/render/image_files.h"
#include "engine/ui/text.h"

namespace lagoon {
namespace {

// A package in memory: its files by path, and every path asked for.
class PackageAssets final : public AssetFiles {
 public:
  explicit PackageAssets(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  Result<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::uintmax_t max_bytes,
                                    FileFault* fault) override {
    asked.push_back(path.string());
    const auto found = files_.find(path.string());
    if (found == files_.end() || found->second.size() > max_bytes) {
      if (fault != nullptr) *fault = found == files_.end() ? FileFault::kMissing : FileFault::kTooLarge;
      return Fail(path.string() + ": not in the package");
    }
    if (fault != nullptr) *fault = FileFault::kNone;
    return std::vector<uint8_t>(found->second.begin(), found->second.end());
  }
  std::vector<std::string> asked;

 private:
  std::map<std::string, std::string> files_;
};

class AssetFilesTest : public ::testing::Test {
 protected:
  AssetFilesTest() { RegisterEngineComponents(registry_); }

  PackageAssets package_{{
      {"package/scenes/main.json", R"({"include": ["parts/ui.json"], "objects": [{"name": "Boss"}]})"},
      {"package/scenes/parts/ui.json",
       R"({"objects": [{"name": "Canvas", "children": [{"name": "Label", "components": {"Text": {}}}]}]})"},
      {"package/sprites/shell.png", "not really a picture"},
  }};
  ComponentRegistry registry_;
  Log log_;
  Scene scene_{log_};
};

TEST_F(AssetFilesTest, ASceneAndItsIncludesComeFromTheInstalledReader) {
  {
    const ScopedAssetFiles installed(package_);
    const Status loaded = LoadSceneFile(scene_, registry_, "package/scenes/main.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  }
  EXPECT_NE(scene_.FindByPath("Boss"), nullptr);
  EXPECT_NE(scene_.FindByPath("Canvas/Label"), nullptr);
  EXPECT_EQ(package_.asked, (std::vector<std::string>{"package/scenes/main.json", "package/scenes/parts/ui.json"}));

  // Once it is gone the files are looked for on disk again, where there are none.
  Scene again(log_);
  const Status on_disk = LoadSceneFile(again, registry_, "package/scenes/main.json");
  ASSERT_FALSE(on_disk.Ok());
  EXPECT_NE(on_disk.Error().find("package/scenes/main.json: cannot open: No such file or directory"),
            std::string::npos)
      << on_disk.Error();
  EXPECT_EQ(package_.asked.size(), 2u);
}

TEST_F(AssetFilesTest, AnImageComesFromTheInstalledReader) {
  NullImageCodec codec;
  const ScopedAssetFiles installed(package_);
  // Bytes that do not decode still make the blank picture: the file was found.
  const Result<std::shared_ptr<const Texture>> found = TextureFromFile(codec, "package/sprites/shell.png");
  ASSERT_TRUE(found) << found.Error();
  EXPECT_NE(*found, nullptr);
  // Not in the package is no picture, as a missing file is.
  const Result<std::shared_ptr<const Texture>> missing = TextureFromFile(codec, "package/sprites/none.png");
  ASSERT_TRUE(missing) << missing.Error();
  EXPECT_EQ(*missing, nullptr);
  EXPECT_EQ(package_.asked, (std::vector<std::string>{"package/sprites/shell.png", "package/sprites/none.png"}));
}

}  // namespace
}  // namespace lagoon
