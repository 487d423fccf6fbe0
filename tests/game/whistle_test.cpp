// The whistle: its sub-menu, the six tricks locked by friend points with badges showing what
// each needs, and the commands with their counters, sound and the menu switched off until
// the dolphin is back at rest, driven through a real headless game.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "tests/game/menu_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

using ACTION = DolphinScript::ACTION_TYPE;
using M = ManagerScript;

// Length of one game frame in seconds; the command tests use it to bracket the moment the menu
// returns.
constexpr double kFrame = Session::kFrameSeconds;
constexpr const char* kSeWhistle = "sounds/se_whistle.wav";
// Indexed by trick, and used both for the text drawn on a badge and for what BadgeText reports
// while that trick is locked.
const std::array<const char*, 6> kBadges{"100", "200", "400", "800", "1600", "3200"};

class WhistleTest : public MenuTest {
 protected:
  void SetUp() override {
    // The qualified call goes straight to GameTest, so a SetUp defined in MenuTest would not run
    // here. The tutorial progress is then stored before the launch, so that the game starts with
    // it in place.
    GameTest::SetUp();
    WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play
    LaunchAndStart();
    Game().Wait(2.5);  // past the dolphin's entrance
  }
  GameObject& Trick(size_t i) { return *Whistle().ButtonCommand[i]; }
  // The badge is looked up whether it is shown or hidden, because the tests also read ActiveSelf
  // on the badges of open tricks.
  GameObject& Badge(size_t i) { return *Trick(i).FindChild("OpenFriendPoint"); }
  // Reads the text drawn on the badge itself, a separate check from the script's own BadgeText.
  std::string BadgeLabel(size_t i) { return Trick(i).FindChild("OpenFriendPoint/Point")->GetComponent<Text>()->text; }
  // Element i is the count for command type i, so a whole vector can be compared at once.
  std::vector<int32_t> Counters() {
    const M& m = Manager();
    return {m.GetTotalWhistle0(), m.GetTotalWhistle1(), m.GetTotalWhistle2(),
            m.GetTotalWhistle3(), m.GetTotalWhistle4(), m.GetTotalWhistle5()};
  }
  // The button toggles, so a sub-menu already open would be closed by this click; hence the first
  // check. A fatal assertion only returns from this helper, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void OpenSub() {
    ASSERT_FALSE(WhistleSub().ActiveSelf());
    ASSERT_EQ(Game().Click("ButtonWhistle"), "");
    ASSERT_TRUE(WhistleSub().ActiveSelf());
  }
};

// [Names] ------------------------------------------------------------------------------

TEST_F(WhistleTest, EachTrickIsNamedUnderItsIconInBothLanguages) {
  const std::array<const char*, 6> english{"Fast lap", "Roll", "Spin", "Leap", "Tail stand", "High leap"};
  const std::array<const char*, 6> japanese{"スピード周回", "ローリング", "スピン", "ジャンプ", "立ち泳ぎ", "大ジャンプ"};
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  for (size_t i = 0; i < english.size(); ++i) {
    EXPECT_EQ(Whistle().CommandName(i), english[i]) << i;
    // Under the icon, inside the panel: a finger sees it with the button.
    const GameObject* label = Trick(i).FindChild("Name");
    ASSERT_NE(label, nullptr) << i;
    EXPECT_TRUE(label->ActiveInHierarchy()) << i;
  }
  // Button 0 selects Japanese and button 1 English. The sub-menu is not reopened in between, so
  // the names must change while it is on the screen.
  Manager().PushLanguageButton(0);
  for (size_t i = 0; i < japanese.size(); ++i) EXPECT_EQ(Whistle().CommandName(i), japanese[i]) << i;
  Manager().PushLanguageButton(1);
  for (size_t i = 0; i < english.size(); ++i) EXPECT_EQ(Whistle().CommandName(i), english[i]) << i;
}

// [Locks and badges] -------------------------------------------------------------------

struct LockCase {
  const char* name;
  int32_t friend_points;
  // Also the index of the first locked trick: with 2, tricks 0 and 1 are usable and 2 to 5 carry
  // badges.
  size_t open;  // how many tricks, from the first, are usable
};

// The rows sit on both sides of a threshold, which is inclusive: 199 points open one trick, 200
// open two.
const LockCase kLocks[] = {
    {"none", 0, 0},           {"99", 99, 0},        {"exactly 100", 100, 1}, {"150", 150, 1},
    {"199", 199, 1},          {"exactly 200", 200, 2}, {"799", 799, 3},      {"exactly 800", 800, 4},
    {"3199", 3199, 5},        {"exactly 3200", 3200, 6}, {"far beyond", 1000000, 6},
};

class Locks : public WhistleTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(Locks, OpenTheTricksWhoseThresholdIsReachedAndBadgeTheRest) {
  const LockCase& c = GetParam();
  // Set before the sub-menu opens, because opening it is what applies the locks.
  ManagerScript::friend_point = c.friend_points;
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  for (size_t i = 0; i < kBadges.size(); ++i) {
    // With 799 points c.open is 3, so tricks 0 to 2 must be pressable without a badge, and trick 3
    // must be disabled under "800".
    const bool open = i < c.open;
    EXPECT_EQ(Trick(i).GetComponent<Button>()->interactable, open) << i;
    EXPECT_EQ(Badge(i).ActiveSelf(), !open) << i;
    if (!open) {
      EXPECT_EQ(BadgeLabel(i), kBadges[i]) << i;
    }
    EXPECT_EQ(Whistle().CommandLocked(i), !open) << i;
    EXPECT_EQ(Whistle().BadgeText(i), open ? "" : kBadges[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(FriendPoints, Locks, ::testing::ValuesIn(kLocks), testing_support::LabelName());

TEST_F(WhistleTest, TheDumpShowsEachLockAndBadge) {
  ManagerScript::friend_point = 150;
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  // Kept in a local because the pointer below refers into it.
  const nlohmann::ordered_json dump = Game().Dump();
  const nlohmann::ordered_json* whistle = nullptr;
  for (const auto& object : dump["objects"]) {
    // On a const JSON object operator[] requires the key to exist, so both contains checks come
    // before the lookup.
    if (object.contains("components") && object["components"].contains("ButtonWhistleScript")) {
      whistle = &object["components"]["ButtonWhistleScript"];
    }
  }
  ASSERT_NE(whistle, nullptr);
  EXPECT_EQ((*whistle)["CommandLocked"], nlohmann::ordered_json::parse("[false, true, true, true, true, true]"));
  EXPECT_EQ((*whistle)["BadgeText"], nlohmann::ordered_json::parse(R"(["", "200", "400", "800", "1600", "3200"])"));
  // The threshold is dumped as a number, while the badge texts are strings.
  EXPECT_EQ((*whistle)["OpenFriendPoint5"], 3200);
}

TEST_F(WhistleTest, PointsEarnedWithTheMenuOpenUnlockOnlyAtTheNextCheck) {
  ManagerScript::friend_point = 99;
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  ManagerScript::friend_point = 250;
  // A second of running frames must not refresh the locks, although 250 points would already open
  // two tricks.
  Game().Wait(1.0);
  EXPECT_TRUE(Whistle().CommandLocked(0));
  EXPECT_EQ(Whistle().BadgeText(0), "100");

  Command().ButtonState(true);  // the menu coming back re-checks
  EXPECT_FALSE(Whistle().CommandLocked(0));
  EXPECT_FALSE(Whistle().CommandLocked(1));
  EXPECT_TRUE(Whistle().CommandLocked(2));

  // 400 reaches the third threshold exactly. Closing the sub-menu leaves the lock as it was, and
  // only the opening click refreshes it.
  ManagerScript::friend_point = 400;
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");  // closed
  EXPECT_TRUE(Whistle().CommandLocked(2));
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");  // opened again: checked
  EXPECT_FALSE(Whistle().CommandLocked(2));
  EXPECT_EQ(Whistle().BadgeText(2), "");
}

TEST_F(WhistleTest, TheMenuComingBackNeverOpensALockedTrick) {
  ManagerScript::friend_point = 120;
  // Switching the menu back on enables its buttons again; at 120 points that must include trick 0
  // and leave the other five disabled.
  Command().ButtonState(false);
  Command().ButtonState(true);
  EXPECT_EQ(EnabledButtons(), "food hand toy ball ring wave whistle trick0");
}

TEST_F(WhistleTest, TheLocksAreAppliedAtTheStart) {
  // The points go into the store and the game is launched again, so the locks must come from the
  // saved value; 400 opens tricks 0 to 2.
  WriteStore([](PrefsStore& s) { s.SetInt("FriendPoint", 400); });
  Launch();
  ASSERT_EQ(Whistle().BadgeText(3), "");  // before the start: as the scene has it
  Game().Step();
  for (size_t i = 0; i < kBadges.size(); ++i) {
    EXPECT_EQ(Badge(i).ActiveSelf(), i >= 3) << i;
    EXPECT_EQ(Whistle().BadgeText(i), i >= 3 ? kBadges[i] : "") << i;
  }
}

TEST_F(WhistleTest, TheWhistleButtonSelectsItsMenuAndTogglesTheSubMenu) {
  // Another menu is selected first, so the whistle's selection below is a real change.
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  EXPECT_EQ(Manager().GetSelectMenu(), M::SELECT_MENU::WHISTLE);
  EXPECT_EQ(Manager().ThrowType, M::THROW_TYPE::NON);
  GameObject& highlight = *GetScene().FindByPath("Canvas/ButtonSelect");
  EXPECT_TRUE(highlight.ActiveSelf());
  EXPECT_NEAR(glm::distance(highlight.Position(), GetScene().FindByName("ButtonWhistle")->Position()), 0.0f, 1e-3f);
  // The second click shuts the sub-menu, but the whistle stays the selected menu.
  ASSERT_EQ(Game().Click("ButtonWhistle"), "");
  EXPECT_FALSE(WhistleSub().ActiveSelf());
  EXPECT_EQ(Manager().GetSelectMenu(), M::SELECT_MENU::WHISTLE);
}

// [Commands] ---------------------------------------------------------------------------

struct CommandCase {
  const char* name;
  // Serves as the button's number, the command's argument and the counter's index.
  int32_t type;
  ACTION action;
  double rest_after;  // seconds until the dolphin is back at rest
};

// The action cannot be worked out from the type: type 4 is SWIM_TYPE2 and type 5 is JUMP_TYPE1, so
// each row spells it out.
const CommandCase kCommands[] = {
    {"swim", 0, ACTION::SWIM_TYPE0, 3.5},        {"swim the other way", 1, ACTION::SWIM_TYPE1, 3.5},
    {"spin", 2, ACTION::ROTATE_TYPE0, 3.5},      {"jump", 3, ACTION::JUMP_TYPE0, 4.5},
    {"long swim", 4, ACTION::SWIM_TYPE2, 4.5},   {"high jump", 5, ACTION::JUMP_TYPE1, 5.5},
};

class Commands : public WhistleTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, StartTheTrickCountItWhistleAndSwitchTheMenuOffUntilRest) {
  const CommandCase& c = GetParam();
  // The highest threshold, so all six buttons can be clicked.
  ManagerScript::friend_point = 3200;
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  ASSERT_EQ(Game().Click("ButtonTrick" + std::to_string(c.type)), "");
  EXPECT_EQ(Dolphin().GetDolphinState(), c.action);
  // Comparing all six counters also catches a trick that adds to another one's count.
  std::vector<int32_t> expected(6, 0);
  expected[static_cast<size_t>(c.type)] = 1;
  EXPECT_EQ(Counters(), expected);
  EXPECT_EQ(Heard(kSeWhistle), 1);
  EXPECT_FALSE(WhistleSub().ActiveSelf());
  EXPECT_FALSE(Command().GetCommandState());
  EXPECT_EQ(EnabledButtons(), "");

  // The two waits add up to rest_after, so the menu must return within the last three frames: for
  // type 0, still off just before 3.5 seconds and on at 3.5.
  Game().Wait(c.rest_after - 3 * kFrame);
  EXPECT_FALSE(Command().GetCommandState());
  Game().Wait(3 * kFrame);
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE);
  EXPECT_TRUE(Command().GetCommandState());
  EXPECT_FALSE(WhistleSub().ActiveSelf());  // the menu returns, the sub-menu stays shut
}

INSTANTIATE_TEST_SUITE_P(Tricks, Commands, ::testing::ValuesIn(kCommands), testing_support::LabelName());

TEST_F(WhistleTest, MutedTheTrickStillRunsAndCountsButTheWhistleIsSilent) {
  Manager().PushSoundButton(1);
  ManagerScript::friend_point = 100;
  ASSERT_NO_FATAL_FAILURE(OpenSub());
  ASSERT_EQ(Game().Click("ButtonTrick0"), "");
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::SWIM_TYPE0);
  EXPECT_EQ(Manager().GetTotalWhistle0(), 1);
  EXPECT_EQ(Heard(kSeWhistle), 0);
}

TEST_F(WhistleTest, CommandsGivenInARowEachCountOnceWhateverTheDolphinIsDoing) {
  // Calls the script directly instead of clicking, since the first command switches the menu's
  // buttons off. The last command, 5, decides the dolphin's state.
  for (const int32_t type : {3, 3, 5}) EXPECT_TRUE(Whistle().ClickButtonWhistleSub(type).Ok()) << type;
  EXPECT_EQ(Counters(), (std::vector<int32_t>{0, 0, 0, 2, 0, 1}));
  EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::JUMP_TYPE1);
  EXPECT_EQ(Heard(kSeWhistle), 3);
}

TEST_F(WhistleTest, AnUnknownCommandIsReportedStartsNoTrickButStillWhistlesAndCloses) {
  for (const char* type : {"6", "-1"}) {
    ASSERT_NO_FATAL_FAILURE(OpenSub());
    // The count of sounds heard runs on across both rounds, so each round compares with its own
    // starting value.
    const int heard = Heard(kSeWhistle);
    // Arguments are passed as text, and the returned string carries the error.
    const std::string problem = Game().Call("ButtonWhistleScript", "ClickButtonWhistleSub", std::vector<std::string>{type});
    EXPECT_NE(problem.find(std::string("index ") + type + " is outside 0 to 5"), std::string::npos) << problem;
    EXPECT_EQ(Dolphin().GetDolphinState(), ACTION::IDLE) << type;
    EXPECT_EQ(Counters(), std::vector<int32_t>(6, 0)) << type;
    EXPECT_EQ(Heard(kSeWhistle), heard + 1) << type;
    EXPECT_FALSE(WhistleSub().ActiveSelf()) << type;
    EXPECT_FALSE(Command().GetCommandState()) << type;
    // No trick ran, so there is no return to rest to switch the menu on; without this the next
    // round's OpenSub would face a disabled button.
    Command().ButtonState(true);
  }
}

}  // namespace
}  // namespace lagoon::testing
