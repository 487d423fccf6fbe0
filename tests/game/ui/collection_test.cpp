// The collection book: which item the play counters earn next, marking items owned, the
// pictures and names of the slots, and the book's colours, names and count when it opens,
// driven through a real headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/CollectionItemScript.h"
#include "game/ui/CollectionScript.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

// Index of the tutorial flag that earns item 0; the other items depend on counters.
constexpr int32_t kTutorialComplete = 3;
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Half-transparent black, which darkens a slot's picture to its outline. The dump splits such a
// colour into three channels and a separate alpha.
const Vec4 kSilhouette{0.0f, 0.0f, 0.0f, 0.5f};

// Each item's name, English and Japanese.
const std::pair<const char*, const char*> kNames[CollectionScript::kItemCount] = {
    {"Starfish", "ヒトデ"},       {"Scallop shell", "ホタテ貝"}, {"Conch shell", "ホラ貝"},
    {"Sea urchin", "ウニ"},       {"Octopus", "タコ"},          {"Crab", "カニ"},
    {"Sea turtle", "ウミガメ"},   {"Jellyfish", "クラゲ"},      {"Seahorse", "タツノオトシゴ"},
    {"Clownfish", "クマノミ"},    {"Pufferfish", "フグ"},       {"Manta ray", "マンタ"},
    {"Whale's tail", "クジラのしっぽ"}, {"Coral", "サンゴ"},   {"Pearl oyster", "真珠貝"},
    {"Golden nautilus", "金のオウムガイ"},
};

// The path a slot's picture must have, with the id padded to two digits: 7 gives
// sprites/collection_07.png. For ids 0 to 15 that is 25 characters, so it fits the buffer with its
// terminator.
std::string Picture(int id) {
  char name[32];
  std::snprintf(name, sizeof name, "sprites/collection_%02d.png", id);
  return name;
}

class CollectionTest : public GameTest {
 protected:
  // Every test here starts from a launched game whose buttons are not on yet. Tests that click
  // therefore wait 2.5 seconds first, while those that call the book directly do not.
  void SetUp() override {
    GameTest::SetUp();
    LaunchAndStart();
  }
  // Looked up on each call rather than kept, so the helpers built on it still work after a test
  // launches the game a second time.
  CollectionScript& Book() { return *GetScene().FindComponent<CollectionScript>(); }
  Image& Slot(int id) { return *Book().Item[static_cast<size_t>(id)]->Owner().GetComponent<Image>(); }
  GameObject& BookPanel() { return *GetScene().FindByName("CollectionObj"); }
  GameObject& NameLabel(int id) { return *Book().Item[static_cast<size_t>(id)]->ItemName; }
  // Reads the text whether or not the label is active, so the names of items not yet owned can be
  // checked while they are hidden.
  std::string NameShown(int id) { return NameLabel(id).FindChild("Text")->GetComponent<Text>()->text; }
  std::string CountShown() { return GetScene().FindByPath("Canvas/CollectionObj/Count")->GetComponent<Text>()->text; }
  // Raises a counter to exactly `value` through its adding operation, as play would.
  void SetCounter(const std::string& counter, int32_t value) {
    // The Set functions add their argument to the counter, so each is paired with its getter to
    // work out the amount still needed.
    struct Counter {
      void (ManagerScript::*add)(int32_t);
      int32_t (ManagerScript::*get)() const;
    };
    using M = ManagerScript;
    static const std::map<std::string, Counter> kCounters = {
        {"FoodRunout", {&M::SetFoodRunout, &M::GetFoodRunout}},
        {"TotalFood", {&M::SetTotalFood, &M::GetTotalFood}},
        {"TotalTouch", {&M::SetTotalTouch, &M::GetTotalTouch}},
        {"TotalBall", {&M::SetTotalBall, &M::GetTotalBall}},
        {"TotalSwimring", {&M::SetTotalSwimring, &M::GetTotalSwimring}},
        {"TotalWave", {&M::SetTotalWave, &M::GetTotalWave}},
        {"TotalWhistle0", {&M::SetTotalWhistle0, &M::GetTotalWhistle0}},
        {"TotalWhistle1", {&M::SetTotalWhistle1, &M::GetTotalWhistle1}},
        {"TotalWhistle2", {&M::SetTotalWhistle2, &M::GetTotalWhistle2}},
        {"TotalWhistle3", {&M::SetTotalWhistle3, &M::GetTotalWhistle3}},
        {"TotalWhistle4", {&M::SetTotalWhistle4, &M::GetTotalWhistle4}},
        {"TotalWhistle5", {&M::SetTotalWhistle5, &M::GetTotalWhistle5}},
        {"TotalAppLaunch", {&M::SetTotalAppLaunch, &M::GetTotalAppLaunch}},
    };
    auto it = kCounters.find(counter);
    // Stops on a misspelt counter name in a table row before the iterator is used.
    ASSERT_NE(it, kCounters.end()) << counter;
    // Adds only the difference. TotalAppLaunch already stands at 1 after the launch, so reaching
    // 100 adds 99; adding 100 would give 101 and miss the exact threshold.
    ManagerScript& manager = Manager();
    (manager.*it->second.add)(value - (manager.*it->second.get)());  // the launch itself counts one
    ASSERT_EQ((manager.*it->second.get)(), value) << counter;
  }
  // Sets the flag directly, without going through GetCollection. A failed assertion leaves only
  // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void Own(int id) { ASSERT_TRUE(Manager().SetConditionsFlag(id, true).Ok()); }
};

// [The next item due] ------------------------------------------------------------------

struct CheckCase {
  // One state of play and the item it should earn. Counters not listed keep their value from the
  // launch, and an expected value of -1 means no item is due.
  const char* name;
  bool tutorial_complete;
  std::vector<std::pair<std::string, int32_t>> counters;
  std::vector<int> owned;
  int32_t expected;
};

// Puts each counter past its highest threshold, so that only the tutorial flag and the owned items
// decide the result.
const std::vector<std::pair<std::string, int32_t>> kEveryCounterHigh = {
    {"FoodRunout", 50},    {"TotalFood", 5000},     {"TotalTouch", 500},     {"TotalBall", 500},
    {"TotalSwimring", 500}, {"TotalWave", 500},     {"TotalWhistle0", 500},  {"TotalWhistle1", 500},
    {"TotalWhistle2", 500}, {"TotalWhistle3", 500}, {"TotalWhistle4", 500},  {"TotalWhistle5", 500},
    {"TotalAppLaunch", 500}};

std::vector<int> AllItems() {
  std::vector<int> ids;
  for (int id = 0; id < CollectionScript::kItemCount; ++id) ids.push_back(id);
  return ids;
}

// Rows sit on both sides of the thresholds: 10 food run-outs earn nothing and 11 earn item 1,
// while 99 fish earn nothing and 100 earn item 2. Fish have three steps, 100, 500 and 1000, for
// items 2, 3 and 4. With 1000 fish all three are earned, so owning 2 and 3 leaves 4. When several
// items are due, the lowest id not owned wins.
const CheckCase kChecks[] = {
    {"a new game", false, {}, {}, -1},
    {"the tutorial just completed, before everything else", true, kEveryCounterHigh, {}, 0},
    {"the tutorial reward owned and nothing else earned", true, {}, {0}, -1},
    {"ten food run-outs", false, {{"FoodRunout", 10}}, {}, -1},
    {"eleven food run-outs", false, {{"FoodRunout", 11}}, {}, 1},
    {"99 fish", false, {{"TotalFood", 99}}, {}, -1},
    {"exactly 100 fish", false, {{"TotalFood", 100}}, {}, 2},
    {"exactly 500 fish", false, {{"TotalFood", 500}}, {2}, 3},
    {"1000 fish with the first two food items owned", false, {{"TotalFood", 1000}}, {2, 3}, 4},
    {"all food items owned moves on to strokes", false, {{"TotalFood", 1000}, {"TotalTouch", 100}}, {2, 3, 4}, 5},
    {"exactly 100 balls", false, {{"TotalBall", 100}}, {}, 6},
    {"exactly 100 swim rings", false, {{"TotalSwimring", 100}}, {}, 7},
    {"exactly 100 waves before the tutorial is complete", false, {{"TotalWave", 100}}, {}, 8},
    {"exactly 100 waves after the tutorial reward", true, {{"TotalWave", 100}}, {0}, 8},
    {"exactly 100 of whistle 0", false, {{"TotalWhistle0", 100}}, {}, 9},
    {"exactly 100 of whistle 1", false, {{"TotalWhistle1", 100}}, {}, 10},
    {"exactly 100 of whistle 2", false, {{"TotalWhistle2", 100}}, {}, 11},
    {"exactly 100 of whistle 3", false, {{"TotalWhistle3", 100}}, {}, 12},
    {"exactly 100 of whistle 4", false, {{"TotalWhistle4", 100}}, {}, 13},
    {"exactly 100 of whistle 5", false, {{"TotalWhistle5", 100}}, {}, 14},
    {"exactly 100 launches", false, {{"TotalAppLaunch", 100}}, {}, 15},
    {"99 launches", false, {{"TotalAppLaunch", 99}}, {}, -1},
    {"several earned: the lowest id first", false, {{"TotalWave", 100}, {"TotalBall", 100}}, {}, 6},
    {"an owned item passes on to the next", false, {{"FoodRunout", 11}, {"TotalFood", 100}}, {1}, 2},
    {"everything owned", true, kEveryCounterHigh, AllItems(), -1},
};

class ConditionsCheck : public CollectionTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ConditionsCheck, FindsTheFirstEarnedItemNotOwned) {
  const CheckCase& c = GetParam();
  // The flag is set only for rows that ask for it; otherwise item 0 would come first in every row
  // that does not own it.
  if (c.tutorial_complete) {
    ASSERT_TRUE(Manager().SetTutorialFlag(kTutorialComplete, true).Ok());
  }
  for (const auto& [counter, value] : c.counters) ASSERT_NO_FATAL_FAILURE(SetCounter(counter, value));
  for (int id : c.owned) ASSERT_NO_FATAL_FAILURE(Own(id));
  Book().NewCollection = 99;  // the check replaces whatever was there

  // The result is both returned and stored in NewCollection. The 99 put there beforehand shows
  // that a check finding nothing writes -1 instead of leaving the old value.
  EXPECT_EQ(Book().ConditionsCheck(), c.expected);
  EXPECT_EQ(Book().NewCollection, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConditionsCheck, ::testing::ValuesIn(kChecks), testing_support::LabelName());

// [Marking and pictures] ---------------------------------------------------------------

TEST_F(CollectionTest, GetCollectionMarksTheItemOwnedForTheNextCheck) {
  ASSERT_NO_FATAL_FAILURE(SetCounter("TotalBall", 100));
  ASSERT_NO_FATAL_FAILURE(SetCounter("TotalWave", 100));
  // Balls earn item 6 and waves item 8, so both are due and the lower comes first. Once 6 is
  // taken, the same counters must give 8.
  ASSERT_EQ(Book().ConditionsCheck(), 6);
  ASSERT_EQ(Game().Call("CollectionScript", "GetCollection", std::vector<std::string>{"6"}), "");
  EXPECT_TRUE(Manager().GetConditionsFlag(6));
  EXPECT_EQ(Book().ConditionsCheck(), 8);
  // It reaches the store with the next save.
  GetScene().NotifyPause(true);
  // The flag is stored under its own key with the item's id at the end. Pausing the game triggers
  // the save, so the store is read only after that.
  EXPECT_EQ(ReadStore()->GetInt("ConditionsFlag_6"), 1);
}

TEST_F(CollectionTest, EverySlotShowsItsOwnPicture) {
  // Remembers the length of the log, so that lines written by the launch do not count against the
  // lookups below.
  const size_t lines = GetScene().GetLog().Lines().size();
  ASSERT_EQ(Book().Item.size(), static_cast<size_t>(CollectionScript::kItemCount));
  for (int id = 0; id < CollectionScript::kItemCount; ++id) {
    // Checks the lookup and the picture actually set on the slot, since either could be wrong
    // alone.
    EXPECT_EQ(Book().GetCollectionSprite(id), Picture(id)) << id;
    EXPECT_EQ(Slot(id).sprite, Picture(id)) << id;
  }
  EXPECT_EQ(GetScene().GetLog().Lines().size(), lines);  // every id in range: nothing to say
}

TEST_F(CollectionTest, EveryItemHasItsOwnNameInBothLanguages) {
  for (int id = 0; id < CollectionScript::kItemCount; ++id) {
    // The list holds English first and Japanese second, whatever language is shown.
    // GetCollectionName picks one of the two by the current language.
    EXPECT_EQ(Book().GetCollectionNames(id), (std::vector<std::string>{kNames[id].first, kNames[id].second})) << id;
    EXPECT_EQ(Book().GetCollectionName(id), kNames[id].first) << id;
  }
  // The language shown decides the name given.
  Launch("ja");
  Game().Step();
  // Book() now finds the book of the Japanese launch, and the same ids must give the second name
  // of each pair.
  for (int id = 0; id < CollectionScript::kItemCount; ++id) EXPECT_EQ(Book().GetCollectionName(id), kNames[id].second) << id;
}

struct OutsideCase {
  const char* name;
  int32_t id;
};

// Ids just past each end of 0 to 15 and far beyond them. The lookups must return an empty result
// and log the bad index.
class OutsideTheBook : public CollectionTest, public ::testing::WithParamInterface<OutsideCase> {};

// GetCollection's guard is in the table of index operations; this one is no operation.
TEST_P(OutsideTheBook, HasNoPictureAndSaysSo) {
  const int32_t id = GetParam().id;
  const size_t lines = GetScene().GetLog().Lines().size();
  EXPECT_EQ(Book().GetCollectionSprite(id), "");
  // Exactly one new line is required before the last line is read, so the message compared is the
  // one this call wrote.
  ASSERT_EQ(GetScene().GetLog().Lines().size(), lines + 1);
  EXPECT_EQ(GetScene().GetLog().Lines().back(),
            "GetCollectionSprite: index " + std::to_string(id) + " is outside 0 to 15");
}

TEST_P(OutsideTheBook, HasNoNameAndSaysSo) {
  const int32_t id = GetParam().id;
  const std::string outside = " index " + std::to_string(id) + " is outside 0 to 15";
  const size_t lines = GetScene().GetLog().Lines().size();
  EXPECT_TRUE(Book().GetCollectionNames(id).empty());
  EXPECT_EQ(Book().GetCollectionName(id), "");
  // Two calls must add two lines, each under the name of the function called. If GetCollectionName
  // fetched its name through GetCollectionNames, a bad id could be reported twice and the count
  // would be 3.
  ASSERT_EQ(GetScene().GetLog().Lines().size(), lines + 2);
  EXPECT_EQ(GetScene().GetLog().Lines()[lines], "GetCollectionNames:" + outside);
  EXPECT_EQ(GetScene().GetLog().Lines()[lines + 1], "GetCollectionName:" + outside);
}

INSTANTIATE_TEST_SUITE_P(Ids, OutsideTheBook,
                         ::testing::Values(OutsideCase{"MinusOne", -1}, OutsideCase{"Sixteen", 16},
                                           OutsideCase{"FarBelow", -1000000}, OutsideCase{"FarAbove", 1000000}),
                         testing_support::LabelName());

// [The book] ---------------------------------------------------------------------------

TEST_F(CollectionTest, OpeningTheBookColoursOwnedSlotsWhiteAndTheOthersDark) {
  Game().Wait(2.5);  // the buttons come on after the dolphin's entrance
  // The first slot, the last and one between, so a colouring loop that misses an end shows up.
  for (int id : {0, 5, 15}) ASSERT_NO_FATAL_FAILURE(Own(id));
  ASSERT_FALSE(BookPanel().ActiveSelf());

  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  EXPECT_TRUE(BookPanel().ActiveSelf());
  for (int id = 0; id < CollectionScript::kItemCount; ++id) {
    const bool owned = id == 0 || id == 5 || id == 15;
    EXPECT_EQ(Slot(id).color, owned ? kWhite : kSilhouette) << id;
  }

  // Marked while open: the new colour shows the next time the book opens.
  ASSERT_NO_FATAL_FAILURE(Own(7));
  // Colours are set when the book opens, not when an item becomes owned, so slot 7 stays dark
  // until the book is closed and opened again.
  EXPECT_EQ(Slot(7).color, kSilhouette);
  ASSERT_EQ(Game().Click("ButtonClose"), "");
  EXPECT_FALSE(BookPanel().ActiveSelf());
  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  EXPECT_EQ(Slot(7).color, kWhite);
}

struct CountCase {
  const char* name;
  // Ids handed over before the book opens; the count expected is their number over 16, so 0, 8 and
  // 15 give "3/16".
  std::vector<int> taken;
  const char* count;
};

class BookCount : public CollectionTest, public ::testing::WithParamInterface<CountCase> {};

// The items are taken as the dolphin hands them over; the book counts them and names each.
TEST_P(BookCount, ShowsHowManyAreOwnedAndTheirNames) {
  const CountCase& c = GetParam();
  Game().Wait(2.5);  // the buttons come on after the dolphin's entrance
  for (int id : c.taken) {
    // Goes through GetCollection by name with the id as text, unlike Own, so the count and labels
    // are checked against the route by which items are handed over.
    ASSERT_EQ(Game().Call("CollectionScript", "GetCollection", std::vector<std::string>{std::to_string(id)}), "");
  }
  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  EXPECT_EQ(CountShown(), c.count);
  for (int id = 0; id < CollectionScript::kItemCount; ++id) {
    const bool owned = std::find(c.taken.begin(), c.taken.end(), id) != c.taken.end();
    EXPECT_EQ(NameLabel(id).ActiveSelf(), owned) << id;  // a silhouette keeps its name hidden
    EXPECT_EQ(NameShown(id), kNames[id].first) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BookCount,
                         ::testing::Values(CountCase{"none", {}, "0/16"}, CountCase{"one", {0}, "1/16"},
                                           CountCase{"three", {0, 8, 15}, "3/16"},
                                           CountCase{"all", AllItems(), "16/16"}),
                         testing_support::LabelName());

TEST_F(CollectionTest, TheOpenBookShowsTheNamesInTheLanguageChosen) {
  Game().Wait(2.5);
  ASSERT_NO_FATAL_FAILURE(Own(3));
  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  ASSERT_EQ(NameShown(3), "Sea urchin");
  // Changing the language must rewrite the labels of a book that is already open, with no
  // reopening, unlike the slot colours. Item 3 is owned and shown, while item 4 is hidden.
  LocalizeScript::SetLanguage(GetScene(), LocalizeScript::kJapanese);
  EXPECT_EQ(NameShown(3), "ウニ");
  EXPECT_EQ(NameShown(4), "タコ");  // hidden ones too, for when they show
}

TEST_F(CollectionTest, TheSlotColoursAndPicturesAreInTheDump) {
  ASSERT_NO_FATAL_FAILURE(Own(2));
  // Opening the book is what colours the slots, so the dump has to be taken after this.
  Book().PushCollectionButton();
  const auto dump = Game().Dump();
  int seen = 0;
  for (const auto& object : dump["objects"]) {
    const auto& components = object["components"];
    if (!components.contains("CollectionItemScript")) continue;
    // The dump gives no id here, so slots are numbered in the order they appear. The test relies
    // on that order being the order of the ids.
    const int id = seen++;
    const auto& image = components["Image"];
    EXPECT_EQ(image["sprite"], Picture(id));
    EXPECT_EQ(image["color"], id == 2 ? nlohmann::ordered_json::parse("[1.0, 1.0, 1.0]")
                                      : nlohmann::ordered_json::parse("[0.0, 0.0, 0.0]"));
    EXPECT_EQ(image["alpha"], id == 2 ? 1.0 : 0.5);
  }
  // Without this count the test would also pass if the dump held no slots at all, because the loop
  // would check nothing.
  EXPECT_EQ(seen, CollectionScript::kItemCount);
}

TEST_F(CollectionTest, TheOpenBookKeepsPressesFromTheGameBehindIt) {
  Game().Wait(2.5);  // the buttons come on after the dolphin's entrance
  // Food is chosen before the book opens, so a press on the water would throw a fish if it got
  // through.
  ASSERT_EQ(Game().Click("ButtonFood"), "");
  const Vec2 below_the_book(540.0f, 430.0f);  // over the water, above the command bar
  // Press and release fall in separate frames, as a real tap would.
  auto throw_there = [&] {
    Game().Press(below_the_book);
    Game().Step();
    Game().Release();
    Game().Step();
  };
  ASSERT_EQ(Game().Click("ButtonCollection"), "");
  // Read once, before both throws. The first must leave the meter here, and the second must lower
  // it by the price of a single fish.
  const float meter = Manager().FoodMeter.Value();
  throw_there();
  EXPECT_NEAR(Manager().FoodMeter.Value(), meter, 1e-6f);  // no fish
  ASSERT_EQ(Game().Click("ButtonClose"), "");
  // The same press at the same point, now with the book closed. It shows that the spot does take a
  // throw, so the unchanged meter earlier was the book's doing and not a press that missed the
  // water.
  throw_there();
  EXPECT_NEAR(Manager().FoodMeter.Value(), meter - ManagerScript::UseFoodMeter, 2e-3f);  // closed: a fish
}

}  // namespace
}  // namespace lagoon::testing
