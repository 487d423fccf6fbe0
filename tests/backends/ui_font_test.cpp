// The UI's faces: where each is found (its variable, the font configuration, the shipped copy),
// fontconfig's answers, and which face each character of a string is drawn in.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/fontconfig/fontconfig_lookup.h"
#include "engine/backends/gl/text_cache.h"
#include "engine/render/font.h"
#include "tests/backends/scoped_env.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

namespace fs = std::filesystem;

const fs::path kShippedAssets = LAGOON_ASSETS_DIR;

// Under one folder per test process, removed when the process ends.
fs::path TempDir(const char* name) {
  // Files stay until the process ends, so each caller passes a different name; a shared one would
  // let one test find another's files.
  static const ScopedTempDir root("lagoon_ui_font");
  fs::path dir = root.Path() / name;
  fs::create_directories(dir);
  return dir;
}

// The content is not a real font, which is enough for tests that check where a file is found and
// never open it. The temporary stream closes at the end of its statement, so the file is complete
// before the path is returned.
fs::path MakeFile(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "font";
  return path;
}

// What the font configuration answers in each case.
enum class Configured { kNothing, kTheFile, kAFolder };

// One arrangement of the three places a face can come from, and which of them should win. The name
// also becomes the case's folder, so two cases must not share one.
struct FaceCase {
  const char* name;
  const char* override_name;  // a file under the case's folder; "" for none
  // False together with a non-empty override_name means an override that points at a missing file,
  // which is not the same as having no override.
  bool override_exists;
  Configured configured;
  bool shipped;               // a copy under the assets folder
  const char* found;          // "override", "configured", "shipped", or "" for a failure
};

class FindUiFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FindUiFaceTest, TakesTheOverrideThenTheConfigurationThenTheShippedCopy) {
  const FaceCase& c = GetParam();
  const UiFace& face = LatinUiFace();
  const fs::path dir = TempDir(testing_support::CaseIdentifier(c.name).c_str());
  const fs::path assets = dir / "assets";
  fs::create_directories(assets);
  // With no override the path ends in "unset", a file that is not created, and the search is
  // handed an empty string instead of it.
  const fs::path override_path = dir / (*c.override_name != '\0' ? c.override_name : "unset");
  if (c.override_exists) MakeFile(override_path);
  // Made in every case, so the configured outcomes differ in what the lookup below answers and not
  // in what is on disk.
  const fs::path configured = MakeFile(dir / "system" / "Quicksand-Bold.ttf");
  const fs::path shipped = assets / "fonts" / face.shipped;
  if (c.shipped) MakeFile(shipped);
  // Records each family and style the search asks for, so that the test can check the questions as
  // well as the answer.
  std::vector<std::string> asked;
  const FindFontFile find = [&](std::string_view family, std::string_view style) -> std::optional<fs::path> {
    asked.push_back(std::string(family) + "/" + std::string(style));
    if (c.configured == Configured::kTheFile) return configured;
    if (c.configured == Configured::kAFolder) return dir;  // a folder is not a font
    return std::nullopt;
  };

  // The override goes in as an argument, so this test neither sets nor depends on the environment
  // variables. An empty string means there is none.
  const Result<fs::path> found = FindUiFace(face, *c.override_name != '\0' ? override_path.string() : "", find, assets);

  const std::string expected = c.found;
  if (expected.empty()) {
    ASSERT_FALSE(found);
    const std::string& error = found.Error();
    if (*c.override_name != '\0') {
      // A wrong override is reported, not silently replaced by another font.
      EXPECT_NE(error.find("LAGOON_LATIN_FONT"), std::string::npos) << error;
      EXPECT_NE(error.find(override_path.string()), std::string::npos) << error;
    } else {
      // With no override to blame, the error has to tell the player what was looked for, where the
      // shipped copy would be, which package has the font and which variable can name one.
      for (const std::string& part : {std::string("Quicksand Bold"), shipped.string(), std::string("fonts-quicksand"),
                                      std::string("LAGOON_LATIN_FONT")}) {
        EXPECT_NE(error.find(part), std::string::npos) << part << " not in: " << error;
      }
    }
    return;
  }
  ASSERT_TRUE(found) << found.Error();
  EXPECT_EQ(*found, expected == "override" ? override_path : expected == "configured" ? configured : shipped);
  if (expected != "override") {
    // Exactly one question, even when its answer is unusable: in "configured folder skipped" the
    // folder is turned down and the search goes straight on to the shipped copy.
    EXPECT_EQ(asked, std::vector<std::string>{"Quicksand/Bold"});
  }
}

// The rows leave lower-ranked sources available, so a win proves the order. In "wrong override
// fails" both the configured and the shipped file exist, and the search must still fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindUiFaceTest,
    ::testing::Values(FaceCase{"override first", "mine.ttf", true, Configured::kTheFile, true, "override"},
                      FaceCase{"wrong override fails", "missing.ttf", false, Configured::kTheFile, true, ""},
                      FaceCase{"configured before shipped", "", false, Configured::kTheFile, true, "configured"},
                      FaceCase{"configured folder skipped", "", false, Configured::kAFolder, true, "shipped"},
                      FaceCase{"shipped when not configured", "", false, Configured::kNothing, true, "shipped"},
                      FaceCase{"nowhere names every place", "", false, Configured::kNothing, false, ""}),
    testing_support::LabelName{});

TEST(FindUiFontsTest, EachFaceTakesItsOwnVariable) {
  const fs::path dir = TempDir("variables");
  const fs::path mine = MakeFile(dir / "mine.ttf");
  const fs::path configured = MakeFile(dir / "configured.ttf");
  // Answers the same file for whatever is asked, so the Japanese face can differ from it only
  // through its variable.
  const FindFontFile find = [&](std::string_view, std::string_view) -> std::optional<fs::path> { return configured; };
  // Set to empty, which counts as not set, so a value from the developer's own shell cannot decide
  // the result.
  ScopedEnv latin("LAGOON_LATIN_FONT", "");
  ScopedEnv japanese("LAGOON_FONT", mine.string());
  const Result<UiFonts> fonts = FindUiFonts(find, dir);
  ASSERT_TRUE(fonts) << fonts.Error();
  EXPECT_EQ(fonts->latin, configured);
  EXPECT_EQ(fonts->japanese, mine);
}

// Fontconfig's own configuration on this machine, where install-deps.sh's play set is installed.
TEST(FontconfigTest, FindsEachInstalledFaceByFamilyAndStyle) {
  for (const UiFace* face : {&LatinUiFace(), &JapaneseUiFace()}) {
    const std::optional<fs::path> found = FontconfigFile(face->family, face->style);
    ASSERT_TRUE(found) << "fontconfig has no " << face->family << " " << face->style << " (install " << face->package
                       << ")";
    EXPECT_TRUE(fs::is_regular_file(*found)) << *found;
    // The installed file and the shipped copy go by the same file name.
    EXPECT_EQ(found->filename(), fs::path(face->shipped));
  }
}

TEST(FontconfigTest, AnswersNothingRatherThanALookAlike) {
  // Fontconfig would match these with some other installed font; a listing does not.
  EXPECT_EQ(FontconfigFile("Lagoon No Such Family", "Regular"), std::nullopt);
  // The family is a real one here, so the style has to match too.
  EXPECT_EQ(FontconfigFile("Quicksand", "Italic"), std::nullopt);
}

TEST(FontconfigTest, WithoutConfiguredFontsTheShippedCopiesAreUsed) {
  const fs::path dir = TempDir("empty_config");
  const fs::path config = dir / "fonts.conf";
  // The configuration names a cache folder but no font folder, so fontconfig has nothing to list.
  // The cache stays in the temporary folder as well.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>"
                        << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  ScopedEnv config_file("FONTCONFIG_FILE", config.string());
  ScopedEnv latin("LAGOON_LATIN_FONT", "");
  ScopedEnv japanese("LAGOON_FONT", "");
  // Shows that the empty configuration is in force, so the paths below come from the fallback.
  EXPECT_EQ(FontconfigFile(LatinUiFace().family, LatinUiFace().style), std::nullopt);
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, kShippedAssets);
  ASSERT_TRUE(fonts) << fonts.Error();
  EXPECT_EQ(fonts->latin, kShippedAssets / "fonts" / "Quicksand-Bold.ttf");
  EXPECT_EQ(fonts->japanese, kShippedAssets / "fonts" / "MTLmr3m.ttf");
  // And they are fonts: each opens and measures.
  TextCache cache;
  // MakeFile's stubs would not do here: the shipped files must load as fonts.
  const Status opened = cache.Init(*fonts);
  ASSERT_TRUE(opened) << opened.Error();
  EXPECT_GT(cache.Measure("Lagoon", 32), 32.0f);
  EXPECT_GT(cache.Measure("\xE8\xA8\xAD\xE5\xAE\x9A", 32), 32.0f);  // "settings" in Japanese
}

struct RunsCase {
  const char* name;
  const char* text;
  // Each run is a face, a start and a length, both counted in UTF-8 bytes and not in characters.
  // In "Aあ" the kana starts at byte 1 and is 3 bytes long.
  std::vector<FaceRun> runs;
};

class FaceRunsTest : public ::testing::TestWithParam<RunsCase> {};

constexpr UiFaceId kLatin = UiFaceId::kLatin;
constexpr UiFaceId kJapanese = UiFaceId::kJapanese;

TEST_P(FaceRunsTest, EachCharacterFromTheLatinFaceWhenItHasTheGlyph) {
  const Result<UiFonts> fonts = FindUiFonts(FontconfigFile, kShippedAssets);
  ASSERT_TRUE(fonts) << fonts.Error();
  TextCache cache;
  const Status opened = cache.Init(*fonts);
  ASSERT_TRUE(opened) << opened.Error();
  // Compares the whole list, so an extra split, a missed join or a shifted boundary fails.
  EXPECT_EQ(cache.FaceRuns(GetParam().text), GetParam().runs);
}

// In "mixed", "Feed " is bytes 0 to 4; the three kana take 9 bytes and the blank after them 1, so
// that run is 10 long from byte 5; "3 fish!" is the 7 bytes from 15. In "broken utf8" the two
// bytes of a cut-off character form one Japanese run. An empty string gives no runs at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceRunsTest,
    ::testing::Values(
        RunsCase{"latin only", "Settings 12", {{kLatin, 0, 11}}},
        RunsCase{"kana only", "せってい", {{kJapanese, 0, 12}}},
        RunsCase{"a letter then a kana", "Aあ", {{kLatin, 0, 1}, {kJapanese, 1, 3}}},
        // Blanks stay with the run before them; digits and Latin punctuation are Latin.
        RunsCase{"mixed", "Feed イルカ 3 fish!", {{kLatin, 0, 5}, {kJapanese, 5, 10}, {kLatin, 15, 7}}},
        // Japanese punctuation and full-width forms are the Japanese face's.
        RunsCase{"japanese marks", "OK。（１）", {{kLatin, 0, 2}, {kJapanese, 2, 12}}},
        RunsCase{"broken utf8", "ab\xE3\x81", {{kLatin, 0, 2}, {kJapanese, 2, 2}}},
        RunsCase{"empty", "", {}}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon
