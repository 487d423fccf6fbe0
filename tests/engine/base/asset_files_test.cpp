// The asset seam: scenes with their includes, templates and images are read through the reader
// installed, from paths no file system holds (as in a phone's package, whose folders are listed
// by their index), and the reader before comes back when the installed one goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/asset_files.h"
#include "engine/data/scene_loader.h"
#include "engine/register.h"
#include "engine/render/image_files.h"
#include "engine/ui/text.h"
#include "tests/support/case_name.h"
#include "tests/support/package_assets.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

// Loads scenes, pictures and templates out of an in-memory package while a ScopedAssetFiles is
// alive, then checks both what was built and which paths were requested. PackageAssets maps whole
// paths to contents and notes each request in `asked`, so the tests can pin the order of reads as
// well as their results. The fixture's registry, log and scene are shared by the parameterised
// index tests, which feed broken folder indexes to JsonTemplateLibrary. The last test leaves
// packages aside and lists a real temporary folder.
class AssetFilesTest : public ::testing::Test {
 protected:
  // Registration comes before any load, since the included scene names a Text component that the
  // loader has to find in the registry.
  AssetFilesTest() { RegisterEngineComponents(registry_); }

  // The include is written relative to the scene that names it: "parts/ui.json" inside
  // package/scenes/main.json must be requested as package/scenes/parts/ui.json.
  PackageAssets package_{{
      {"package/scenes/main.json", R"({"include": ["parts/ui.json"], "objects": [{"name": "Boss"}]})"},
      {"package/scenes/parts/ui.json",
       R"({"objects": [{"name": "Canvas", "children": [{"name": "Label", "components": {"Text": {}}}]}]})"},
      {"package/sprites/shell.png", "not really a picture"},
  }};
  ComponentRegistry registry_;
  Log log_;
  // Built from log_, so it has to stay declared after it: members are initialised in declaration
  // order.
  Scene scene_{log_};
};

TEST_F(AssetFilesTest, ASceneAndItsIncludesComeFromTheInstalledReader) {
  {
    // The inner block bounds the installation. The second load further down relies on this object
    // having been destroyed at the closing brace.
    const ScopedAssetFiles installed(package_);
    const Status loaded = LoadSceneFile(scene_, registry_, "package/scenes/main.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  }
  EXPECT_NE(scene_.FindByPath("Boss"), nullptr);
  EXPECT_NE(scene_.FindByPath("Canvas/Label"), nullptr);
  // Compares the whole list, so an extra read, a repeated one or an include read before its parent
  // fails here.
  EXPECT_EQ(package_.asked, (std::vector<std::string>{"package/scenes/main.json", "package/scenes/parts/ui.json"}));

  // Once it is gone the files are looked for on disk again, where there are none.
  Scene again(log_);
  const Status on_disk = LoadSceneFile(again, registry_, "package/scenes/main.json");
  ASSERT_FALSE(on_disk.Ok());
  EXPECT_NE(on_disk.Error().find("package/scenes/main.json: cannot open: No such file or directory"),
            std::string::npos)
      << on_disk.Error();
  // Still the two requests of the first load: the failed one never reached the package.
  EXPECT_EQ(package_.asked.size(), 2u);
}

TEST_F(AssetFilesTest, AnImageComesFromTheInstalledReader) {
  NullImageCodec codec;
  const ScopedAssetFiles installed(package_);
  // Bytes that do not decode still make the blank picture: the file was found.
  const Result<std::shared_ptr<const Texture>> found = TextureFromFile(codec, "package/sprites/shell.png");
  // The result has two layers: it tests true when there was no error, and the pointer inside then
  // tells whether there is a picture.
  ASSERT_TRUE(found) << found.Error();
  EXPECT_NE(*found, nullptr);
  // Not in the package is no picture, as a missing file is.
  const Result<std::shared_ptr<const Texture>> missing = TextureFromFile(codec, "package/sprites/none.png");
  ASSERT_TRUE(missing) << missing.Error();
  EXPECT_EQ(*missing, nullptr);
  EXPECT_EQ(package_.asked, (std::vector<std::string>{"package/sprites/shell.png", "package/sprites/none.png"}));
}

TEST_F(AssetFilesTest, TemplatesAreTheOnesTheFoldersIndexLists) {
  // This index mixes a CRLF ending, an empty line and a name that is not .json. The carriage
  // return must not become part of "Crate.json", and the empty line is no entry.
  PackageAssets package({
      {"package/templates/index.txt", "Crate.json\r\n\nnotes.md\nBarrel.json\n"},
      {"package/templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})"},
      {"package/templates/Barrel.json", R"({"name": "Barrel"})"},
      {"package/templates/notes.md", "not a template"},
      {"package/templates/Unlisted.json", R"({"name": "Unlisted"})"},
  });
  // Declared after the package it reads from, so it is destroyed first and the reader is
  // uninstalled while the package still exists.
  const ScopedAssetFiles installed(package);
  JsonTemplateLibrary library(registry_);
  const Status loaded = library.LoadFolder("package/templates");
  ASSERT_TRUE(loaded.Ok()) << loaded.Error();
  EXPECT_TRUE(library.Has("Crate"));
  EXPECT_TRUE(library.Has("Barrel"));
  EXPECT_FALSE(library.Has("Unlisted"));  // the index is the listing: what it leaves out is not there
  // The index is read first, then the templates in name order rather than index order: Barrel
  // before Crate although Crate is listed first. notes.md is listed but not opened.
  EXPECT_EQ(package.asked, (std::vector<std::string>{"package/templates/index.txt", "package/templates/Barrel.json",
                                                      "package/templates/Crate.json"}));
  // Has() shows only that the name is known; making a copy shows that the nested child was read
  // from the package too.
  GameObject* copy = library.Instantiate(scene_, "Crate", nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->FindChild("Lid"), nullptr);
}

struct IndexCase {
  const char* name;
  std::map<std::string, std::string> files;
  const char* error;  // what the load failure says
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IndexCase. Failure messages then show the case's name.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class BrokenIndexTest : public AssetFilesTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(BrokenIndexTest, FailsTheLoadNamingTheFile) {
  PackageAssets package(GetParam().files);
  const ScopedAssetFiles installed(package);
  JsonTemplateLibrary library(registry_);
  const Status loaded = library.LoadFolder("package/templates");
  ASSERT_FALSE(loaded.Ok());
  // Looks for the expected text anywhere in the message, so a case need not spell out what
  // surrounds it.
  EXPECT_NE(loaded.Error().find(GetParam().error), std::string::npos) << loaded.Error();
}

// A well-formed template, so that the cases holding it fail because of their index and not because
// of the template's contents.
const std::string kCrate = R"({"name": "Crate"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenIndexTest,
    ::testing::Values(
        IndexCase{"no index", {{"package/templates/Crate.json", kCrate}},
                  "package/templates/index.txt: not in the package (the list of package/templates's files)"},
        IndexCase{"a stale name",
                  {{"package/templates/index.txt", "Crate.json\nGone.json\n"}, {"package/templates/Crate.json", kCrate}},
                  "package/templates/Gone.json: not in the package"},
        IndexCase{"a path, not a name",
                  {{"package/templates/index.txt", "Crate.json\n../scenes/main.json\n"},
                   {"package/templates/Crate.json", kCrate}},
                  "package/templates/index.txt:2: \"../scenes/main.json\" is not the name of a file in the folder"},
        IndexCase{"a blank in the name",
                  {{"package/templates/index.txt", "Crate.json \n"}, {"package/templates/Crate.json", kCrate}},
                  "package/templates/index.txt:1: \"Crate.json \" is not the name of a file in the folder"},
        IndexCase{"listed twice",
                  {{"package/templates/index.txt", "Crate.json\n\nCrate.json\n"}, {"package/templates/Crate.json", kCrate}},
                  "package/templates/index.txt:3: \"Crate.json\" is listed twice"}),
    testing_support::LabelName{});

TEST(ListFolderFilesTest, NamesWhatIsInTheFolderSortedWithoutItsIndex) {
  const ScopedTempDir dir("lagoon_list_folder");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the listing.
  for (const char* name : {"b.json", "index.txt", "a.json", "notes.md"}) std::ofstream(dir.Path() / name) << "{}";
  std::filesystem::create_directory(dir.Path() / "sub");
  const std::vector<std::string> expected{"a.json", "b.json", "notes.md", "sub"};
  PosixAssetFiles files;
  // The free function and the reader's List must agree: index.txt is left out, while the subfolder
  // and the file that is not JSON stay in.
  for (const Result<std::vector<std::string>>& listed : {ListFolderFiles(dir.Path()), files.List(dir.Path())}) {
    ASSERT_TRUE(listed) << listed.Error();
    EXPECT_EQ(*listed, expected);
  }
  // No folder holds nothing; a file in the folder's place cannot be listed.
  const Result<std::vector<std::string>> none = files.List(dir.Path() / "none");
  // An absent folder is a success with an empty list, so callers cannot tell it from an empty
  // folder by the result.
  ASSERT_TRUE(none) << none.Error();
  EXPECT_TRUE(none->empty());
  const Result<std::vector<std::string>> a_file = files.List(dir.Path() / "a.json");
  ASSERT_FALSE(a_file);
  // Stops at the colon, leaving the system's own reason after it unchecked.
  EXPECT_NE(a_file.Error().find((dir.Path() / "a.json").string() + ": cannot list the folder: "), std::string::npos)
      << a_file.Error();
}

}  // namespace
}  // namespace lagoon
