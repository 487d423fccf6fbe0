// Taking a reward as the player sees it: the card that says "New!" with the item's name in
// the language shown, the picture's landing in the book's button when its flight ends, and
// the card going away, driven through a real headless game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/RewardCardScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

constexpr double kFrame = Session::kFrameSeconds;
constexpr double kFlight = 1.0;  // the picture's flight from the mouth to the button

class RewardCardTest : public GameTest {
 protected:
  // A save whose tutorial is complete; with `waves` at 100 and the tutorial's reward owned
  // the dolphin brings item 8, else item 0. The reward is presented 2 s after the launch.
  void LaunchPresenting(const std::string& lang, bool tutorial_reward_owned, int32_t waves) {
    WriteStore([&](PrefsStore& s) {
      s.SetInt("save", 1);
      s.SetInt("SettingLang", lang == "ja" ? 0 : 1);
      s.SetInt("TutorialFlag_3", 1);
      s.SetInt("ConditionsFlag_0", tutorial_reward_owned ? 1 : 0);
      s.SetInt("TotalWave", waves);
    });
    LaunchAndStart(lang);
    Game().Wait(2.5);
  }
  // Taps the reward the dolphin holds out, as a finger would.
  void Take() { ASSERT_EQ(Game().Tap("GetCollectionObj"), ""); }
  // Takes it as the tap does, between two frames; times count from then.
  void TakeNow() {
    ASSERT_TRUE(Object("Dolphin/GetCollectionObj").ActiveSelf());
    Dolphin().GetCollection();
    taken_at_ = GetScene().Clock().Time();
  }
  double SinceTaken() { return GetScene().Clock().Time() - taken_at_; }
  void RunTo(double at) {
    while (SinceTaken() < at - 1e-6) Game().Step();
  }

  GameObject& Object(const char* path) { return *GetScene().FindByPath(path); }
  GameObject& Card() { return Object("Canvas/RewardCard"); }
  std::string CardLine(const char* line) {
    return Card().FindChild(line)->GetComponent<Text>()->text;
  }
  GameObject& Landing() { return Object("Canvas/ButtonCollection/RewardLanding"); }
  GameObject& Button() { return Object("Canvas/ButtonCollection"); }
  GameObject& Flight() { return *Dolphin().Owner().FindChild("MouthPos/RewardHold/GetCollectionParticle"); }
  RewardCardScript& Script() { return *Card().GetComponent<RewardCardScript>(); }

  double taken_at_ = 0.0;
};

// [The card's text] --------------------------------------------------------------------

struct CardCase {
  const char* name;
  const char* lang;
  bool tutorial_reward_owned;  // then the waves' reward (8) comes, else the tutorial's (0)
  int32_t item;
  const char* title;
  const char* item_name;
};

const CardCase kCards[] = {
    {"tutorial reward in English", "en", false, 0, "New!", "Starfish"},
    {"tutorial reward in Japanese", "ja", false, 0, "ゲット！", "ヒトデ"},
    {"waves reward in English", "en", true, 8, "New!", "Seahorse"},
    {"waves reward in Japanese", "ja", true, 8, "ゲット！", "タツノオトシゴ"},
};

class RewardCardText : public RewardCardTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(RewardCardText, SaysNewWithTheItemsName) {
  const CardCase& c = GetParam();
  LaunchPresenting(c.lang, c.tutorial_reward_owned, 100);
  ASSERT_EQ(Dolphin().collection_id, c.item);
  EXPECT_FALSE(Card().ActiveSelf());  // nothing until it is taken

  ASSERT_NO_FATAL_FAILURE(Take());
  EXPECT_TRUE(Card().ActiveSelf());
  EXPECT_EQ(Script().ShownItem, c.item);
  EXPECT_EQ(CardLine("Title"), c.title);
  EXPECT_EQ(CardLine("Name"), c.item_name);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardCardText, ::testing::ValuesIn(kCards), testing_support::LabelName());

TEST_F(RewardCardTest, AChangeOfLanguageWhileItShowsRewritesIt) {
  LaunchPresenting("en", true, 100);
  ASSERT_NO_FATAL_FAILURE(Take());
  ASSERT_EQ(CardLine("Name"), "Seahorse");
  LocalizeScript::SetLanguage(GetScene(), LocalizeScript::kJapanese);
  EXPECT_EQ(CardLine("Title"), "ゲット！");
  EXPECT_EQ(CardLine("Name"), "タツノオトシゴ");
}

// [The landing and the card's end] -----------------------------------------------------

TEST_F(RewardCardTest, ThePictureLandsInTheBookButtonAndTheCardGoes) {
  LaunchPresenting("en", true, 100);
  const Camera& camera = *Object("Main Camera").GetComponent<Camera>();
  const Vec3 button = Button().Position();  // UI positions are screen pixels
  ASSERT_NO_FATAL_FAILURE(TakeNow());

  // In flight: the picture is on its way, nothing lands yet.
  RunTo(kFlight - 2 * kFrame);
  EXPECT_TRUE(Flight().ActiveSelf());
  EXPECT_FALSE(Landing().ActiveSelf());

  // The flight over where the button shows, the same picture shows on the button, which swells.
  RunTo(kFlight);
  EXPECT_FALSE(Flight().ActiveSelf());
  EXPECT_LT(glm::distance(Vec2(camera.WorldToScreenPoint(Flight().Position())), Vec2(button)), 1.0f);
  ASSERT_TRUE(Landing().ActiveSelf());
  EXPECT_EQ(Landing().GetComponent<Image>()->sprite, "sprites/collection_08.png");
  EXPECT_EQ(Landing().GetComponent<Image>()->sprite,
            Flight().FindChild("GetCollectionParticleItem")->GetComponent<SpriteRenderer>()->sprite);
  EXPECT_LT(glm::distance(Vec2(Landing().Position()), Vec2(button)), 0.5f);
  Game().Step();
  Game().Step();
  EXPECT_GT(Button().LocalScale().x, 1.0f);

  // It sinks into the button, which settles back.
  RunTo(kFlight + RewardCardScript::kLandingSeconds - kFrame);
  EXPECT_LT(Landing().LocalScale().x, 0.25f);
  RunTo(kFlight + RewardCardScript::kLandingSeconds + kFrame);
  EXPECT_FALSE(Landing().ActiveSelf());
  EXPECT_NEAR(Button().LocalScale().x, 1.0f, 1e-4f);

  // The card stays to be read, then goes.
  RunTo(RewardCardScript::kCardSeconds - kFrame);
  EXPECT_TRUE(Card().ActiveSelf());
  RunTo(RewardCardScript::kCardSeconds + kFrame);
  EXPECT_FALSE(Card().ActiveSelf());
  EXPECT_EQ(Script().ShownItem, -1);
  EXPECT_NEAR(Card().LocalScale().x, 1.0f, 1e-6f);  // whole again for the next one
}

TEST_F(RewardCardTest, OpeningTheBookSendsTheCardAway) {
  LaunchPresenting("en", true, 100);
  ASSERT_NO_FATAL_FAILURE(TakeNow());
  RunTo(0.5);
  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  EXPECT_FALSE(Card().ActiveSelf());
  EXPECT_EQ(Script().ShownItem, -1);
  // Its pending end changes nothing; the picture still lands.
  RunTo(kFlight);
  EXPECT_TRUE(Landing().ActiveSelf());
  RunTo(RewardCardScript::kCardSeconds + 0.5);
  EXPECT_FALSE(Card().ActiveSelf());
  EXPECT_NEAR(Card().LocalScale().x, 1.0f, 1e-6f);
}

TEST_F(RewardCardTest, NothingCarriedShowsNoCardAndLandsNothing) {
  LaunchPresenting("en", true, 0);
  ASSERT_EQ(Dolphin().collection_id, -1);
  Dolphin().GetCollection();  // as a scene control may call it with nothing held out
  taken_at_ = GetScene().Clock().Time();
  EXPECT_FALSE(Card().ActiveSelf());
  RunTo(kFlight + kFrame);
  EXPECT_FALSE(Landing().ActiveSelf());
  EXPECT_NEAR(Button().LocalScale().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace lagoon::testing
