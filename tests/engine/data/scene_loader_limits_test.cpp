// Hostile scene and template files: numbers out of range, deep nesting, include storms,
// devices, named pipes, huge files and folders are each refused with the file named, without a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/data/scene_loader.h"
#include "engine/register.h"
#include "tests/support/fifo_deadline.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;
using testing_support::FinishesWithin;

// Gives each test an empty scene, the engine's components and a folder of its own on disk. Tests
// write bad files there, load them and pass the result to ExpectRefused.
class SceneLimitsTest : public ::testing::Test {
 protected:
  SceneLimitsTest() {
    RegisterEngineComponents(registry_);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // For parameterized tests both names contain a slash, as in "Files/BadSceneFileTest", which
    // would turn the folder name into nested folders. The process id and test name together keep
    // tests running at the same time apart.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    folder_ = fs::temp_directory_path() / ("lagoon-limits-" + std::to_string(::getpid()) + "-" + name);
    // A run that was cut short may have left a folder under the same process id.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~SceneLimitsTest() override { fs::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // reads it. A subfolder in the name must already exist, because ofstream creates none and
  // reports nothing here.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
  // No file is read here; "main.json" is just the name that errors carry.
  Status LoadText(const std::string& text) { return LoadSceneText(scene_, registry_, text, "main.json"); }
  Status LoadFile(const std::string& name) { return LoadSceneFile(scene_, registry_, folder_ / name); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The wanted text may stand anywhere in the error, so callers can leave out a prefix. The check
  // for no roots needs a scene that was empty before the load. A failed ASSERT leaves this helper,
  // not the calling test.
  void ExpectRefused(const Status& result, const std::string& wanted) const {
    ASSERT_FALSE(result.Ok()) << "wanted: " << wanted;
    EXPECT_NE(result.Error().find(wanted), std::string::npos) << "got: " << result.Error() << "\nwanted: " << wanted;
    EXPECT_TRUE(scene_.Roots().empty()) << "left objects behind";
  }

  ComponentRegistry registry_;
  Log log_;
  Scene scene_{log_};
  fs::path folder_;
};

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// {"include": [NAME, NAME, ...]} with `name` `times` over.
std::string IncludeList(const std::string& name, size_t times) {
  // The comma goes before every entry but the first: two times "a" gives {"include": ["a", "a"]}.
  std::string out = R"({"include": [)";
  for (size_t i = 0; i < times; ++i) out.append(i ? ", \"" : "\"").append(name).append("\"");
  return out.append("]}");
}

std::string LevelFile(int level) {
  std::string name = "f";
  name += std::to_string(level);
  name += ".json";
  return name;
}

// Arrays nested `depth` levels inside the top object (which counts as one level).
std::string NestedArrays(size_t depth) {
  // A depth of 3 gives {"objects": [[]]}: the object and two arrays. The depth must be at least 2,
  // since 1 leaves "objects" without a value and 0 wraps round in the subtraction.
  return "{\"objects\": " + Repeat("[", depth - 1) + Repeat("]", depth - 1) + "}";
}

TEST_F(SceneLimitsTest, NumbersBeyondRangeNameLineAndColumn) {
  // Lines and columns count from 1 and point at the number's first character. On the second line
  // the leading space, the key, the colon, a space and the bracket fill columns 1 to 14, so 1e400
  // starts at 15.
  ExpectRefused(LoadText("{\"objects\": [{\"name\": \"A\",\n \"position\": [1e400, 0, 0]}]}"),
                "main.json:2:15: number out of range: 1e400");
  ExpectRefused(LoadText("{\"objects\": [{\"name\": \"A\", \"layer\": -1e999}]}"),
                "main.json:1:37: number out of range: -1e999");

  // The position must be that of the included file, not of the include entry in main.json.
  Write("part.json", "{\"objects\": [{\"name\": \"B\", \"scale\": [1, 1e400, 1]}]}");
  Write("main.json", R"({"include": ["part.json"]})");
  ExpectRefused(LoadFile("main.json"), Path("part.json") + ":1:41: number out of range");

  fs::create_directories(folder_ / "templates");
  Write("templates/Fish.json", "{\"name\": \"Fish\",\n\n  \"rotation\": [0, 0, 2e308]}");
  JsonTemplateLibrary library(registry_);
  const Status result = library.LoadFolder(folder_ / "templates");
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find(Path("templates/Fish.json") + ":3:22: number out of range: 2e308"), std::string::npos)
      << result.Error();
  EXPECT_FALSE(library.Has("Fish"));
}

TEST_F(SceneLimitsTest, NestingIsBoundedBeforeAnythingIsBuilt) {
  // At the limit the file is read and refused for what it says; one deeper, for its depth.
  ExpectRefused(LoadText(NestedArrays(kMaxSceneNesting)), "main.json: expected an object description");
  const std::string too_deep = "main.json: arrays and objects nest deeper than " + std::to_string(kMaxSceneNesting);
  ExpectRefused(LoadText(NestedArrays(kMaxSceneNesting + 1)), too_deep);
  // A million levels would exhaust the stack of code that recurses once per level, so the depth
  // has to be refused before any such recursion.
  ExpectRefused(LoadText(NestedArrays(1'000'000)), too_deep);

  // Each child opens two levels, its object and its "children" array, so 100,000 of them nest
  // 200,000 deep. This is well-formed scene data, unlike the bare arrays above.
  const std::string child = R"({"name": "N", "children": [)";
  const std::string children = Repeat(child, 100'000) + Repeat("]}", 100'000);
  ExpectRefused(LoadText(R"({"objects": [)" + children + "]}"), too_deep);

  fs::create_directories(folder_ / "templates");
  Write("templates/Deep.json", R"({"name": "Deep", "children": [)" + children + "]}");
  JsonTemplateLibrary library(registry_);
  const Status result = library.LoadFolder(folder_ / "templates");
  ASSERT_FALSE(result.Ok());
  EXPECT_NE(result.Error().find(Path("templates/Deep.json") + ": arrays and objects nest deeper"), std::string::npos)
      << result.Error();
}

TEST_F(SceneLimitsTest, IncludedFilesAreCountedAcrossTheWholeScene) {
  // Seven levels, each file including the next ten times: ten million files unless counted.
  for (int level = 0; level < 7; ++level) {
    // f0 includes f1 ten times, and so on down to f6, which includes f7. The chain must stay
    // within the loader's separate limit on include depth, or the error would be about that
    // instead of the count.
    Write(LevelFile(level), IncludeList(LevelFile(level + 1), 10));
  }
  Write("f7.json", R"({"objects": [{"name": "Leaf"}]})");
  ExpectRefused(LoadFile("f0.json"), "include: more than " + std::to_string(kMaxSceneIncludes) + " files included");

  // Just within the count, the scene loads.
  Write("wide.json", IncludeList("f7.json", kMaxSceneIncludes));
  // The same file named again counts again and adds another root called "Leaf", while wide.json
  // itself is not counted. The number of roots is exact only because the refused load above left
  // none behind.
  ASSERT_TRUE(LoadFile("wide.json").Ok());
  EXPECT_EQ(scene_.Roots().size(), kMaxSceneIncludes);
}

struct BadFileCase {
  // Becomes part of the test's name as it stands, so it may hold only letters, digits and
  // underscores.
  const char* name;
  std::function<std::string(const fs::path& folder)> make;  // makes the bad file, returns its path
  const char* reason;
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

std::string MakeFolder(const fs::path& folder) {
  fs::create_directories(folder / "bad.json");
  return (folder / "bad.json").string();
}
// The file begins as valid JSON and is one byte over the limit, so its size is the reason to
// refuse it.
std::string MakeHugeFile(const fs::path& folder) {
  std::ofstream(folder / "bad.json") << "{}";
  fs::resize_file(folder / "bad.json", kMaxSceneFileBytes + 1);  // sparse: costs no disk
  return (folder / "bad.json").string();
}

std::string MakeFifo(const fs::path& folder) {
  // The support function returns an empty string on success. EXPECT is used because ASSERT cannot
  // appear in a function that returns a value.
  EXPECT_EQ(testing_support::MakeFifo(folder / "bad.json"), "");
  return (folder / "bad.json").string();
}

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class BadSceneFileTest : public SceneLimitsTest, public ::testing::WithParamInterface<BadFileCase> {};

// Each load runs against a deadline: a named pipe with no writer would block a plain open.
TEST_P(BadSceneFileTest, RefusedAsTheMainFileAnIncludeAndATemplate) {
  const std::string bad = GetParam().make(folder_);
  const std::string wanted = bad + ": " + GetParam().reason;
  Status result;
  ASSERT_TRUE(FinishesWithin(5.0, bad, [&] { result = LoadSceneFile(scene_, registry_, bad); }))
      << "still loading after 5 s";
  ExpectRefused(result, wanted);
  // The path is absolute and must appear unchanged in the error, so the loader may not prefix it
  // with main.json's folder.
  Write("main.json", "{\"include\": [\"" + bad + "\"]}");
  ASSERT_TRUE(FinishesWithin(5.0, bad, [&] { result = LoadFile("main.json"); })) << "still loading after 5 s";
  ExpectRefused(result, "main.json: include: " + wanted);

  // rfind with position 0 matches only at the start, so this asks whether the path lies under
  // folder_. /dev/zero does not, and skips the template part.
  if (bad.rfind(folder_.string(), 0) == 0) {  // a template folder can only hold its own files
    JsonTemplateLibrary library(registry_);
    // By now the folder holds main.json as well, yet the error must still be the one about the bad
    // file.
    ASSERT_TRUE(FinishesWithin(5.0, bad, [&] { result = library.LoadFolder(folder_); })) << "still loading after 5 s";
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find(wanted), std::string::npos) << result.Error();
  }
}

// /dev/zero never reaches an end, so reading it whole would not finish. The byte count in the last
// row is written out, so it has to change together with kMaxSceneFileBytes.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneFileTest,
    ::testing::Values(BadFileCase{"Folder", MakeFolder, "is a folder, not a file"},
                      BadFileCase{"DevZero", [](const fs::path&) { return std::string("/dev/zero"); },
                                  "not a regular file"},
                      BadFileCase{"NamedPipe", MakeFifo, "not a regular file"},
                      BadFileCase{"Huge", MakeHugeFile, "larger than 4194304 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lagoon
