// The settings panel: sound on and off, the two languages with their button dressing, the
// more-apps link, and the device language changing while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/scenario.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/util/EmberExtension.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr const char* kClick = "sounds/se_button.wav";

class SettingsTest : public GameTest {
 protected:
  int Clicks() {
    int count = 0;
    for (const NullAudioBackend::Played& p : Game().Audio().History()) count += p.clip == kClick ? 1 : 0;
    return count;
  }
  GameObject& At(const std::string& path) {
    GameObject* object = GetScene().FindByPath(path);
    if (object == nullptr) throw std::runtime_error("no object " + path);
    return *object;
  }
  Button& ButtonAt(const std::string& name) { return *At("Canvas/SettingObj/" + name).GetComponent<Button>(); }
  std::string SpriteOf(const std::string& name) { return ButtonAt(name).TargetImage()->sprite; }
  std::string TextAt(const std::string& path) { return At(path).GetComponent<Text>()->text; }
  bool Logged(const std::string& line) {
    const auto& lines = Game().GetLog().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool LoggedStarting(const std::string& start) {
    const auto& lines = Game().GetLog().Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  }
};

// [Sound] -------------------------------------------------------------------------------

struct SoundCase {
  const char* name;
  int32_t flag;
  bool muted;
};

class SoundButton : public SettingsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundButton, ClicksOnceThenDressesThePairAndMutesOnlyTheMusic) {
  LaunchAndStart();
  // From the other state, so the press changes something.
  Manager().PushSoundButton(GetParam().muted ? 0 : 1);
  const int before = Clicks();
  Manager().PushSoundButton(GetParam().flag);
  EXPECT_EQ(Clicks(), before + 1);  // heard even when it mutes
  EXPECT_EQ(Manager().GetSoundMuteFlag(), GetParam().flag);
  EXPECT_EQ(Manager().BackgroundSound->mute, GetParam().muted);
  EXPECT_FALSE(Manager().audiosource->mute);  // effects are never muted at their source

  const bool on_chosen = !GetParam().muted;
  EXPECT_EQ(SpriteOf("SoundButtonOn"), on_chosen ? "sprites/setting_l.png" : "sprites/setting_l_off.png");
  EXPECT_EQ(SpriteOf("SoundButtonOff"), on_chosen ? "sprites/setting_r_off.png" : "sprites/setting_r.png");
  const Button& off = ButtonAt("SoundButtonOff");
  EXPECT_EQ(off.highlighted_sprite, on_chosen ? "sprites/setting_r_off.png" : "sprites/setting_r.png");
  EXPECT_EQ(off.pressed_sprite, "sprites/setting_r_pressed.png");
  EXPECT_EQ(off.selected_sprite, "sprites/setting_r.png");
  EXPECT_EQ(off.disabled_sprite, "sprites/setting_r_off.png");

  // The button click of every other control follows the setting.
  const int after = Clicks();
  Manager().ButtonSE();
  EXPECT_EQ(Clicks(), after + (GetParam().muted ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(States, SoundButton,
                         ::testing::Values(SoundCase{"sound off", 1, true}, SoundCase{"sound on", 0, false}),
                         testing_support::LabelName{});

TEST_F(SettingsTest, ValuesOtherThanTheTwoChangeNothingAndPlayNothing) {
  LaunchAndStart();
  const int clicks = Clicks();
  const std::string on_sprite = SpriteOf("SoundButtonOn");
  Manager().PushSoundButton(2);
  Manager().PushLanguageButton(-1);
  Manager().PushLanguageButton(2);
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(Manager().GetSoundMuteFlag(), 0);
  EXPECT_EQ(Manager().GetSettingLang(), 1);
  EXPECT_EQ(SpriteOf("SoundButtonOn"), on_sprite);
  EXPECT_EQ(LocalizeScript::Language(), LocalizeScript::kEnglish);
}

TEST_F(SettingsTest, TheMusicFollowsAStoredMuteFromTheStart) {
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SoundMuteFlag", 1);
  });
  LaunchAndStart();
  EXPECT_TRUE(Manager().BackgroundSound->mute);
  EXPECT_EQ(SpriteOf("SoundButtonOff"), "sprites/setting_r.png");
}

// [Language] ----------------------------------------------------------------------------

TEST_F(SettingsTest, PickingJapaneseRewritesTheClosedPanelsAndTheSaveNotice) {
  LaunchAndStart();
  ASSERT_FALSE(At("Canvas/CollectionObj").ActiveSelf());
  EXPECT_EQ(TextAt("Canvas/CollectionObj/Title"), "Collection");
  Manager().PushSettingButton();
  Manager().PushLanguageButton(0);
  EXPECT_EQ(Manager().GetSettingLang(), 0);
  EXPECT_EQ(LocalizeScript::Language(), LocalizeScript::kJapanese);
  EXPECT_EQ(TextAt("Canvas/CollectionObj/Title"), "コレクション");
  EXPECT_EQ(TextAt("Canvas/SaveNotice"), "いまは進行状況を保存できません");
  EXPECT_EQ(TextAt("Canvas/SettingObj/Title"), "設定");
  EXPECT_EQ(SpriteOf("LangButtonJa"), "sprites/setting_r.png");
  EXPECT_EQ(SpriteOf("LangButtonEn"), "sprites/setting_l_off.png");
  // Each language keeps its own name on its button.
  EXPECT_EQ(TextAt("Canvas/SettingObj/LangButtonEn/Label"), "English");

  Manager().PushLanguageButton(1);
  EXPECT_EQ(TextAt("Canvas/CollectionObj/Title"), "Collection");
  EXPECT_EQ(SpriteOf("LangButtonEn"), "sprites/setting_l.png");
}

TEST_F(SettingsTest, AStoredLanguageOtherThanEnglishShowsJapaneseAndStaysStored) {
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SettingLang", 5);
  });
  LaunchAndStart("en");
  EXPECT_EQ(LocalizeScript::Language(), LocalizeScript::kJapanese);
  EXPECT_EQ(SpriteOf("LangButtonJa"), "sprites/setting_r.png");
  EXPECT_EQ(TextAt("Canvas/CollectionObj/Title"), "コレクション");
  Manager().PushSettingButton();
  Manager().PushSettingCloseButton();
  GetScene().NotifyQuit();
  EXPECT_EQ(ReadStore()->GetInt("SettingLang", -1), 5);
}

TEST_F(SettingsTest, OpeningThePanelReappliesTheLanguageAndClosingSavesTheChoice) {
  LaunchAndStart();
  GameObject& panel = At("Canvas/SettingObj");
  EXPECT_FALSE(panel.ActiveSelf());
  // Something else moved the shared index; opening the panel puts the setting's back.
  LocalizeScript::SetLanguage(GetScene(), LocalizeScript::kJapanese);
  Manager().PushSettingButton();
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(LocalizeScript::Language(), LocalizeScript::kEnglish);
  EXPECT_EQ(TextAt("Canvas/SettingObj/Title"), "Settings");

  Manager().PushLanguageButton(0);
  EXPECT_TRUE(ReadStore()->Entries().empty());  // a choice alone saves nothing yet
  Manager().PushSettingCloseButton();
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_EQ(ReadStore()->GetInt("SettingLang", -1), 0);
}

// Both choices made, the panel closed, then the game killed without a pause, focus loss or
// quit: the next launch starts with them, and nothing else of the save is lost.
TEST_F(SettingsTest, ChoicesMadeInThePanelOutlastACrashOnceItCloses) {
  WriteStore([](PrefsStore& s) {
    s.SetInt("save", 1);
    s.SetInt("SettingLang", 1);
    s.SetInt("FriendPoint", 250);
  });
  LaunchAndStart("en");
  Manager().PushSettingButton();
  Manager().PushSoundButton(1);
  Manager().PushLanguageButton(0);
  Manager().PushSettingCloseButton();
  session_.reset();  // killed: no notification reaches the game

  LaunchAndStart("en");
  EXPECT_EQ(Manager().GetSoundMuteFlag(), 1);
  EXPECT_EQ(Manager().GetSettingLang(), 0);
  EXPECT_TRUE(Manager().BackgroundSound->mute);
  EXPECT_EQ(LocalizeScript::Language(), LocalizeScript::kJapanese);
  EXPECT_EQ(ManagerScript::friend_point, 250);
}

// [More apps] ---------------------------------------------------------------------------

struct MoreAppsCase {
  const char* name;
  int32_t setting_lang;
  const char* address;
};

class MoreApps : public SettingsTest, public ::testing::WithParamInterface<MoreAppsCase> {};

TEST_P(MoreApps, OpensTheMakersPageInTheChosenLanguage) {
  LaunchAndStart();
  Manager().PushLanguageButton(GetParam().setting_lang);
  Manager().ButtonMoreAppsPush();
  EXPECT_EQ(Manager().MoreAppsAddress(), GetParam().address);
  EXPECT_TRUE(Logged(std::string("OpenURL ") + GetParam().address));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MoreApps,
    ::testing::Values(MoreAppsCase{"english", 1, "https://apps.lagoon-games.example/app.php?g=59&lang=en"},
                      MoreAppsCase{"japanese", 0, "https://apps.lagoon-games.example/app.php?g=59"}),
    testing_support::LabelName{});

TEST_F(SettingsTest, TheHostComesFromTheCommandLineAndAnAddressThatIsNotHttpsIsRefused) {
  SessionOptions options;
  options.assets_dir = LAGOON_ASSETS_DIR;
  options.data_dir = data_dir_;
  options.clock = kStartClock;
  options.language_code = "ja";
  options.more_apps_url = "https://other.example/games";
  Result<std::unique_ptr<Session>> session = Session::Create(options);
  ASSERT_TRUE(session) << session.Error();
  session_ = std::move(*session);
  session_->Step();
  Manager().ButtonMoreAppsPush();
  EXPECT_TRUE(Logged("OpenURL https://other.example/games/app.php?g=59"));

  Manager().MoreAppsUrl = "http://other.example/";
  Manager().ButtonMoreAppsPush();
  EXPECT_FALSE(LoggedStarting("OpenURL http://"));
  EXPECT_TRUE(Logged("More apps: not opened: \"http://other.example/app.php?g=59\" is not an https:// address"));
}

// The link answers at once on the button itself, for a moment; a second push keeps the note
// up its own full moment, and a refused address shows none.
TEST_F(SettingsTest, MoreAppsSaysOpeningForAMomentOnlyWhenTheAddressOpens) {
  LaunchAndStart("en");
  Manager().PushSettingButton();
  GameObject& note = At("Canvas/SettingObj/ButtonMoreApps/Label/Opening");
  ASSERT_FALSE(note.ActiveSelf());
  Manager().ButtonMoreAppsPush();
  EXPECT_TRUE(note.ActiveInHierarchy());
  EXPECT_EQ(TextAt("Canvas/SettingObj/ButtonMoreApps/Label/Opening/Label"), "Opening…");
  Game().Wait(1.0);
  Manager().ButtonMoreAppsPush();
  Game().Wait(1.0);
  EXPECT_TRUE(note.ActiveSelf()) << "the first push's moment must not end the second's";
  Game().Wait(0.6);
  EXPECT_FALSE(note.ActiveSelf());

  Manager().MoreAppsUrl = "http://other.example/";
  Manager().ButtonMoreAppsPush();
  EXPECT_FALSE(note.ActiveSelf());
  Manager().PushLanguageButton(0);
  EXPECT_EQ(TextAt("Canvas/SettingObj/ButtonMoreApps/Label/Opening/Label"), "ひらいています…");
}

// [Device language] ---------------------------------------------------------------------

TEST_F(SettingsTest, TheDeviceLanguageCanChangeWhileTheGameRuns) {
  LaunchAndStart("en");
  const PlatformInfo& device = GetScene().GetServices().platform;
  EXPECT_EQ(EmberExtension::DeviceLanguageOf(device), DeviceLanguage::English);
  // As a script says it: the user changed the phone's setting.
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario("lang ja_JP.UTF-8\nframes 1\n", "t.scenario", Game().Registry(), scenario, error)) << error;
  ASSERT_TRUE(RunScenario(Game(), scenario).ok);
  EXPECT_EQ(device.language_code, "ja");
  EXPECT_EQ(EmberExtension::DeviceLanguageOf(device), DeviceLanguage::Japanese);
  EXPECT_EQ(EmberExtension::GetCurrentCultureInfo(device).name, "ja-JP");
  // The game's own setting is the player's choice, made at the first launch only.
  EXPECT_EQ(Manager().GetSettingLang(), 1);
}

// [The scene's texts] --------------------------------------------------------------------

// Every text a player reads, shown or hidden, exists in both languages, and what the scene
// shows before a language is chosen is its English entry. Numbers are set by the game.
TEST_F(SettingsTest, EveryWordedTextOfTheSceneIsLocalisedInBothLanguages) {
  Launch();  // not started: the texts as the scene file made them
  int worded = 0;
  for (GameObject* object : GetScene().AllObjects()) {
    const Text* text = object->GetComponent<Text>();
    if (text == nullptr) continue;
    const bool has_words = std::any_of(text->text.begin(), text->text.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
    });
    if (!has_words) continue;
    ++worded;
    const LocalizeScript* localize = object->GetComponent<LocalizeScript>();
    ASSERT_NE(localize, nullptr) << object->Path() << " (\"" << text->text << "\") has no LocalizeScript";
    ASSERT_GE(localize->LocalizeText.size(), 2u) << object->Path() << " needs an English and a Japanese text";
    EXPECT_EQ(localize->LocalizeText[0], text->text) << object->Path() << ": the scene shows the English text";
    EXPECT_FALSE(localize->LocalizeText[1].empty()) << object->Path() << " has no Japanese text";
  }
  EXPECT_GE(worded, 10);  // the book's title, the save notice, the settings panel's texts
}

}  // namespace
}  // namespace lagoon::testing
