// LocalizeScript: the shared language index and the rewriting of texts, sprites and
// alternative objects across every loaded object, hidden ones and templates included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/data/scene_loader.h"
#include "engine/register.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_components.h"
#include "game/localisation/LocalizeScript.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_temp_dir.h"

namespace lagoon {
namespace {

// The language index is static in LocalizeScript and shared by the whole program, so the fixture
// resets it around each test and gives each test its own scene. A test builds objects in that
// scene, moves the index with SetLanguage, which walks the scene and rewrites the components
// beside each LocalizeScript, and then reads those components back.
class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override { LocalizeScript::ResetLanguage(); }  // each test is a fresh program
  // The index outlives the scene, so without this reset a later test in the same program would
  // start with the language chosen here.
  void TearDown() override { LocalizeScript::ResetLanguage(); }

  // An object showing `shown`, localised as English / Japanese.
  LocalizeScript& TextObject(const std::string& name, const std::string& shown, std::vector<std::string> texts,
                             GameObject* parent = nullptr) {
    GameObject& object = scene_.CreateObject(name, parent);
    object.AddComponent<Text>()->text = shown;
    LocalizeScript* localize = object.AddComponent<LocalizeScript>();
    localize->LocalizeText = std::move(texts);
    return *localize;
  }
  // Reads the Text component itself, so a test sees what was really written and not what
  // LocalizedText would answer.
  static const std::string& Shown(const LocalizeScript& localize) { return localize.Owner().GetComponent<Text>()->text; }

  // Declared before the scene, which is built with it and, as members are destroyed in reverse
  // order, also goes before it.
  Log log_;
  Scene scene_{log_};
};

TEST_F(LocalizeTest, NoLanguageIsChosenAtStartSoNothingIsRewritten) {
  LocalizeScript& title = TextObject("Title", "scene text", {"Settings", "設定"});
  // -1 stands for no choice yet. It selects no entry, so LocalizedText is null and Overwrite has
  // nothing to write.
  EXPECT_EQ(LocalizeScript::Language(), -1);
  EXPECT_EQ(title.LocalizedText(), nullptr);
  title.Overwrite();
  EXPECT_EQ(Shown(title), "scene text");
}

TEST_F(LocalizeTest, ChangingTheLanguageRewritesHiddenObjectsToo) {
  GameObject& panel = scene_.CreateObject("Panel");
  LocalizeScript& title = TextObject("Title", "", {"Settings", "設定"}, &panel);
  LocalizeScript& top = TextObject("Top", "", {"Collection", "コレクション"});
  // Hidden before the change, so one walk meets both an object in a closed window and a visible
  // one.
  panel.SetActive(false);  // a closed window

  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_EQ(Shown(title), "設定");
  EXPECT_EQ(Shown(top), "コレクション");
  panel.SetActive(true);
  EXPECT_EQ(Shown(title), "設定");

  LocalizeScript::SetLanguage(scene_, LocalizeScript::kEnglish);
  EXPECT_EQ(Shown(title), "Settings");
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(title.LocalizedText(), nullptr);
  EXPECT_EQ(*title.LocalizedText(), "Settings");
}

TEST_F(LocalizeTest, SettingTheCurrentLanguageAgainRewritesNothing) {
  LocalizeScript& title = TextObject("Title", "", {"Settings", "設定"});
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  // A marker: if the second call walked the scene again, this text would turn back into the
  // Japanese entry.
  title.Owner().GetComponent<Text>()->text = "changed by other code";
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_EQ(Shown(title), "changed by other code");
}

TEST_F(LocalizeTest, OverwriteDisabledKeepsTheSceneContentWhileTheEntryFollowsTheIndex) {
  // The scene text equals the Japanese entry, so the English steps are the ones that would show an
  // unwanted rewrite.
  LocalizeScript& name = TextObject("Name", "日本語", {"English", "日本語"});
  name.OverwriteEnable = false;
  // Each step differs from the one before, starting from -1, since setting the current language
  // again does nothing.
  for (int32_t language : {LocalizeScript::kEnglish, LocalizeScript::kJapanese, LocalizeScript::kEnglish}) {
    LocalizeScript::SetLanguage(scene_, language);
    EXPECT_EQ(Shown(name), "日本語");
    ASSERT_NE(name.LocalizedText(), nullptr);
    EXPECT_EQ(*name.LocalizedText(), language == LocalizeScript::kEnglish ? "English" : "日本語");
  }
}

TEST_F(LocalizeTest, AShortArrayLeavesItsAspectAloneAndTheOthersAreStillRewritten) {
  // One entry, while kJapanese is index 1: the index lies past the end of the texts but inside the
  // two sprites below.
  LocalizeScript& sign = TextObject("Sign", "as made", {"only English"});
  sign.Owner().AddComponent<Image>()->sprite = "sprites/en.png";
  sign.LocalizeSprite = {"sprites/en.png", "sprites/ja.png"};
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_EQ(Shown(sign), "as made");
  EXPECT_EQ(sign.LocalizedText(), nullptr);
  EXPECT_EQ(sign.Owner().GetComponent<Image>()->sprite, "sprites/ja.png");
}

TEST_F(LocalizeTest, SpritesReachTheUiImageAndTheWorldSpriteAndAnEmptyOneClearsThePicture) {
  GameObject& object = scene_.CreateObject("Badge");
  Image* image = object.AddComponent<Image>();
  SpriteRenderer* renderer = object.AddComponent<SpriteRenderer>();
  image->sprite = renderer->sprite = "sprites/scene.png";
  LocalizeScript* localize = object.AddComponent<LocalizeScript>();
  // An empty string is an entry like the others and is written, unlike a missing entry, which
  // leaves the picture alone.
  localize->LocalizeSprite = {"sprites/badge_en.png", ""};

  LocalizeScript::SetLanguage(scene_, LocalizeScript::kEnglish);
  EXPECT_EQ(image->sprite, "sprites/badge_en.png");
  EXPECT_EQ(renderer->sprite, "sprites/badge_en.png");
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_EQ(image->sprite, "");
  EXPECT_EQ(renderer->sprite, "");
}

TEST_F(LocalizeTest, AlternativeObjectsShowOnlyTheCurrentLanguageAndSkipEmptyEntries) {
  GameObject& first = scene_.CreateObject("First");
  GameObject& third = scene_.CreateObject("Third");
  // Both objects start in the opposite state to the one English wants, so the first change has to
  // flip each of them.
  first.SetActive(false);
  GameObject& holder = scene_.CreateObject("Holder");
  LocalizeScript* localize = holder.AddComponent<LocalizeScript>();
  localize->LocalizeObject = {Handle<GameObject>(&first), Handle<GameObject>(), Handle<GameObject>(&third)};

  LocalizeScript::SetLanguage(scene_, LocalizeScript::kEnglish);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_FALSE(third.ActiveSelf());
  // Index 1 is the empty entry: the others are all hidden.
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_FALSE(third.ActiveSelf());
  // SetLanguage takes a plain index, so a third entry can be reached without a named language.
  LocalizeScript::SetLanguage(scene_, 2);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_TRUE(third.ActiveSelf());
}

TEST_F(LocalizeTest, AnObjectWithTwoLocalisationsIsRewrittenThroughTheFirst) {
  LocalizeScript& first = TextObject("Twice", "", {"first", "最初"});
  LocalizeScript* second = first.Owner().AddComponent<LocalizeScript>();
  // Both scripts share one Text. Were the second one used, or run after the first, the text would
  // end as its entry instead.
  second->LocalizeText = {"second", "二番目"};
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  EXPECT_EQ(Shown(first), "最初");
}

TEST_F(LocalizeTest, ATemplateInMemoryIsRewrittenAndCopiesMadeAfterwardsShowIt) {
  ScopedTempDir folder("lagoon-localize-templates");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadFolder reads it.
  std::ofstream(folder.Path() / "Sign.json") << R"({"name": "Sign", "children": [{"name": "Label",
      "components": {"Text": {"text": "Hello"},
                     "LocalizeScript": {"LocalizeText": ["Hello", "こんにちは"], "LocalizeObject": []}}}]})";
  ComponentRegistry registry;
  // The JSON names an engine component and a game component, so both sets are registered before
  // the folder is loaded.
  RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  auto templates = std::make_unique<JsonTemplateLibrary>(registry);
  ASSERT_TRUE(templates->LoadFolder(folder.Path()));
  // Taken before the pointer is moved into the scene, so the test can still look inside the
  // library afterwards.
  JsonTemplateLibrary& library = *templates;
  scene_.SetTemplates(std::move(templates));

  GameObject* before = scene_.Instantiate("Sign");
  ASSERT_NE(before, nullptr);
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kJapanese);
  // A copy already made is one of the scene's objects, rewritten with the rest.
  EXPECT_EQ(before->FindChild("Label")->GetComponent<Text>()->text, "こんにちは");

  const std::vector<GameObject*> loaded = library.LoadedObjects();
  // The root "Sign" and its child "Label"; index 1 is the child, which holds the Text.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1]->GetComponent<Text>()->text, "こんにちは");
  // No further SetLanguage follows, so the Japanese text can come from the rewritten template
  // alone.
  GameObject* after = scene_.Instantiate("Sign");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->FindChild("Label")->GetComponent<Text>()->text, "こんにちは");
}

// Objects the engine keeps for itself carry exactly one of two flag sets; only those are left out.
struct HideFlagsCase {
  const char* name;
  HideFlags flags;
  // Whether SetLanguage is expected to replace the label's text.
  bool rewritten;
};

// LocalizeTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class LocalizeHideFlagsTest : public LocalizeTest, public ::testing::WithParamInterface<HideFlagsCase> {};

TEST_P(LocalizeHideFlagsTest, OnlyTheTwoExactSetsAreSkipped) {
  LocalizeScript& label = TextObject("Label", "before", {"after", "後"});
  label.Owner().SetHideFlags(GetParam().flags);
  // Index -1 leaves even the unflagged label alone, so the change seen below is due to
  // SetLanguage.
  LocalizeScript::OverwriteAll(scene_);  // no language yet: nothing at all
  EXPECT_EQ(Shown(label), "before");
  LocalizeScript::SetLanguage(scene_, LocalizeScript::kEnglish);
  EXPECT_EQ(Shown(label), GetParam().rewritten ? "after" : "before");
}

// The flags are compared as a whole, not bit by bit: NotEditable alone is skipped, yet NotEditable
// with HiddenFromTools is rewritten, and so is the union of both skipped sets.
INSTANTIATE_TEST_SUITE_P(
    Flags, LocalizeHideFlagsTest,
    ::testing::Values(HideFlagsCase{"none", HideFlags::None, true},
                      HideFlagsCase{"not editable", HideFlags::NotEditable, false},
                      HideFlagsCase{"hidden and not saved", HideFlags::HiddenAndNotSaved, false},
                      HideFlagsCase{"not editable and hidden", HideFlags::NotEditable | HideFlags::HiddenFromTools, true},
                      HideFlagsCase{"every flag", HideFlags::HiddenAndNotSaved | HideFlags::NotEditable, true},
                      HideFlagsCase{"not saved alone", HideFlags::NotSaved, true}),
    testing_support::LabelName{});

}  // namespace
}  // namespace lagoon
