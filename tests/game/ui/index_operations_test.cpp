// Operations that take an index into one of the game's fixed arrays: an index out of range
// is one log line naming the operation and the index, and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "game/ui/ButtonToyScript.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using Json = nlohmann::ordered_json;

// The dumped fields of the first component of `type`.
const Json& FieldsOf(const Json& objects, const std::string& type) {
  // Takes the first match in the order of the dump, so the lookups before and after a call read
  // the same component only while that order holds. The reference returned points into `objects`,
  // so the dump has to outlive it.
  for (const Json& object : objects) {
    // `contains` has to come first: on a const Json, `operator[]` cannot add a missing key, and
    // reading one is undefined.
    if (object["components"].contains(type)) return object["components"][type];
  }
  // ADD_FAILURE marks the test failed and carries on; the ASSERT macros return void, so they would
  // not compile in a function that returns a reference.
  ADD_FAILURE() << "no " << type << " in the dump";
  // Static, so the reference handed back is still valid after the function returns.
  static const Json kNone = Json::object();
  return kNone;
}

// One row of the table, in one of two shapes: a refused index fills `rejection`, an accepted one
// fills `field` and `value`. Whether `rejection` is null decides which half the test reads.
struct IndexCase {
  const char* name;  // the test's name
  const char* component;
  const char* operation;
  // Arguments travel as text, a bool as "true" and an index as "-1", the same form a button's
  // `on_click` call holds.
  std::vector<std::string> args;
  const char* rejection;  // the log line and the call's error; nullptr: the index is in range
  const char* field;      // in range: the field of `component` it sets (a JSON pointer) ...
  // A Json rather than an int, so that one table can expect `true` for a flag and 2 for ThrowType.
  Json value;             // ... and its value then
};

IndexCase Rejected(const char* name, const char* component, const char* operation, std::vector<std::string> args,
                   const char* rejection) {
  // Filled by position: several neighbouring members are `const char*`, so reordering the struct
  // would still compile here and put texts in the wrong places. The null field and value go
  // unread, since the test returns early for a rejection.
  return {name, component, operation, std::move(args), rejection, nullptr, Json()};
}
// `value` must differ from what the field holds just after the start, because the test also checks
// that the call changed it.
IndexCase Accepted(const char* name, const char* component, const char* operation, std::vector<std::string> args,
                   const char* field, Json value) {
  return {name, component, operation, std::move(args), nullptr, field, std::move(value)};
}

class IndexOperation : public GameTest, public ::testing::WithParamInterface<IndexCase> {
 protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it has to be called by hand, and before the launch.
    GameTest::SetUp();
    LaunchAndStart();
  }
};

// Called the way scene controls and scripts call it.
TEST_P(IndexOperation, ChecksItsIndex) {
  const IndexCase& c = GetParam();
  // Taken after the start and right before the call, so the differences between the two dumps are
  // put down to the call.
  const Json before = Game().Dump();
  const std::string error = Game().Call(c.component, c.operation, c.args);
  const Json after = Game().Dump();
  // The log is taken to only grow, so skipping as many lines as it had before leaves the new ones:
  // with 5 before and 6 after, just the sixth. The cast is there because iterator offsets are
  // signed.
  const std::vector<std::string> new_lines(after["log"].begin() + static_cast<std::ptrdiff_t>(before["log"].size()),
                                           after["log"].end());

  if (c.rejection != nullptr) {
    EXPECT_EQ(error, c.rejection);
    // Comparing with a one-element list fails on a missing line and also on a line logged twice.
    EXPECT_EQ(new_lines, std::vector<std::string>{c.rejection});
    // The log is a separate key of the dump, so the line just added does not upset this
    // comparison.
    EXPECT_EQ(after["objects"], before["objects"]);  // nothing else changed, anywhere in the scene
    // Leaves before `c.field` is used: it is null for a rejection, and a JSON pointer cannot be
    // built from null.
    return;
  }
  EXPECT_EQ(error, "");
  EXPECT_TRUE(new_lines.empty());
  // "/ConditionsFlag/15" picks element 15 of that array, "/ThrowType" a plain field. A non-empty
  // pointer must begin with a slash or the constructor throws.
  const Json::json_pointer field(c.field);
  // Without this a call that did nothing would pass whenever the field already held the expected
  // value.
  EXPECT_NE(FieldsOf(before["objects"], c.component)[field], c.value);
  EXPECT_EQ(FieldsOf(after["objects"], c.component)[field], c.value);
}

// Cases sit on the edges of each range: for ConditionsFlag, 15 is the last index taken and 16 the
// first refused. ThrowType's range starts at -1, so its case just below is -2. AdvanceTutorial
// takes 8, one more than CloseTutorial does, and that last step is seen through TutorialFlag 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexOperation,
    ::testing::Values(
        Rejected("ConditionsBelow", "ManagerScript", "SetConditionsFlag", {"-1", "true"},
                 "SetConditionsFlag: index -1 is outside 0 to 15"),
        Rejected("ConditionsFarBelow", "ManagerScript", "SetConditionsFlag", {"-1000000", "true"},
                 "SetConditionsFlag: index -1000000 is outside 0 to 15"),
        Rejected("ConditionsAtSize", "ManagerScript", "SetConditionsFlag", {"16", "true"},
                 "SetConditionsFlag: index 16 is outside 0 to 15"),
        Accepted("ConditionsFirst", "ManagerScript", "SetConditionsFlag", {"0", "true"}, "/ConditionsFlag/0", true),
        Accepted("ConditionsLast", "ManagerScript", "SetConditionsFlag", {"15", "true"}, "/ConditionsFlag/15", true),
        Rejected("TutorialBelow", "ManagerScript", "SetTutorialFlag", {"-1", "true"},
                 "SetTutorialFlag: index -1 is outside 0 to 3"),
        Rejected("TutorialFarBelow", "ManagerScript", "SetTutorialFlag", {"-1000000", "true"},
                 "SetTutorialFlag: index -1000000 is outside 0 to 3"),
        Rejected("TutorialAtSize", "ManagerScript", "SetTutorialFlag", {"4", "true"},
                 "SetTutorialFlag: index 4 is outside 0 to 3"),
        Accepted("TutorialLast", "ManagerScript", "SetTutorialFlag", {"3", "true"}, "/TutorialFlag/3", true),
        Rejected("ThrowTypeBelow", "ManagerScript", "ChangeThrowType", {"-2"},
                 "ChangeThrowType: index -2 is outside -1 to 2"),
        Rejected("ThrowTypeFarBelow", "ManagerScript", "ChangeThrowType", {"-1000000"},
                 "ChangeThrowType: index -1000000 is outside -1 to 2"),
        Rejected("ThrowTypeAtSize", "ManagerScript", "ChangeThrowType", {"3"},
                 "ChangeThrowType: index 3 is outside -1 to 2"),
        Accepted("ThrowTypeFish", "ManagerScript", "ChangeThrowType", {"0"}, "/ThrowType", 0),
        Accepted("ThrowTypeSwimRing", "ManagerScript", "ChangeThrowType", {"2"}, "/ThrowType", 2),
        Rejected("ToyBelow", "ButtonToyScript", "ClickButtonToySub", {"-1"},
                 "ClickButtonToySub: index -1 is outside 0 to 1"),
        Rejected("ToyFarBelow", "ButtonToyScript", "ClickButtonToySub", {"-1000000"},
                 "ClickButtonToySub: index -1000000 is outside 0 to 1"),
        Rejected("ToyAtSize", "ButtonToyScript", "ClickButtonToySub", {"2"},
                 "ClickButtonToySub: index 2 is outside 0 to 1"),
        Accepted("ToySwimRing", "ButtonToyScript", "ClickButtonToySub", {"1"}, "/ToyType", 1),
        Rejected("CollectionBelow", "CollectionScript", "GetCollection", {"-1"},
                 "GetCollection: index -1 is outside 0 to 15"),
        Rejected("CollectionFarBelow", "CollectionScript", "GetCollection", {"-1000000"},
                 "GetCollection: index -1000000 is outside 0 to 15"),
        Rejected("CollectionAtSize", "CollectionScript", "GetCollection", {"16"},
                 "GetCollection: index 16 is outside 0 to 15"),
        Rejected("RewardCardBelow", "RewardCardScript", "ShowReward", {"-1"},
                 "ShowReward: index -1 is outside 0 to 15"),
        Rejected("RewardCardAtSize", "RewardCardScript", "ShowReward", {"16"},
                 "ShowReward: index 16 is outside 0 to 15"),
        Accepted("RewardCardLast", "RewardCardScript", "ShowReward", {"15"}, "/ShownItem", 15),
        Rejected("TutorialStepBelow", "ManagerScript", "AdvanceTutorial", {"-1"},
                 "AdvanceTutorial: index -1 is outside 0 to 8"),
        Rejected("TutorialStepAfterTheEnd", "ManagerScript", "AdvanceTutorial", {"9"},
                 "AdvanceTutorial: index 9 is outside 0 to 8"),
        Accepted("TutorialStepEnd", "ManagerScript", "AdvanceTutorial", {"8"}, "/TutorialFlag/3", true),
        Accepted("TutorialStepSkipping", "TutorialScript", "AdvanceTutorial", {"7"}, "/TutorialStep", 7),
        Rejected("TutorialPanelBelow", "ManagerScript", "CloseTutorial", {"-1"},
                 "CloseTutorial: index -1 is outside 0 to 7"),
        Rejected("TutorialPanelAtSize", "TutorialScript", "CloseTutorial", {"8"},
                 "CloseTutorial: index 8 is outside 0 to 7")),
    [](const auto& test) { return std::string(test.param.name); });

// [Getters] ----------------------------------------------------------------------------

struct GetterCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only characters
  // GoogleTest allows there.
  const char* name;
  // A pointer to a const member function, so both getters run through the same test body.
  bool (ManagerScript::*get)(int32_t) const;
  int32_t id;
  const char* line;
};

// The getters return a plain bool with no room for an error, so the log is the one place a refusal
// shows.
class FlagGetter : public GameTest, public ::testing::WithParamInterface<GetterCase> {};

TEST_P(FlagGetter, ReadsFalseOutOfRangeAndSaysSo) {
  LaunchAndStart();
  ManagerScript& m = Manager();
  // Every flag set, so a read that strays into the other array would come back true.
  for (int32_t i = 0; i < ManagerScript::kConditionsCount; ++i) ASSERT_TRUE(m.SetConditionsFlag(i, true).Ok());
  // ASSERT, so a flag that could not be set ends the test here instead of letting a later false
  // pass for the wrong reason.
  for (int32_t i = 0; i < ManagerScript::kTutorialCount; ++i) ASSERT_TRUE(m.SetTutorialFlag(i, true).Ok());
  // Counted after the setters have run, so a line logged during the preparation is not taken for
  // the getter's.
  const size_t lines = GetScene().GetLog().Lines().size();

  EXPECT_FALSE((m.*GetParam().get)(GetParam().id));
  // ASSERT, since `back()` below needs a line to exist; the exact count also catches a getter that
  // logs twice.
  ASSERT_EQ(GetScene().GetLog().Lines().size(), lines + 1);
  EXPECT_EQ(GetScene().GetLog().Lines().back(), GetParam().line);
}

// Index 4 is past the tutorial flags but inside the 16 conditions, so a tutorial getter checked
// against the wrong array's size would fail here.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagGetter,
    ::testing::Values(
        GetterCase{"ConditionsBelow", &ManagerScript::GetConditionsFlag, -1,
                   "GetConditionsFlag: index -1 is outside 0 to 15"},
        GetterCase{"ConditionsFarBelow", &ManagerScript::GetConditionsFlag, -1000000,
                   "GetConditionsFlag: index -1000000 is outside 0 to 15"},
        GetterCase{"ConditionsAtSize", &ManagerScript::GetConditionsFlag, 16,
                   "GetConditionsFlag: index 16 is outside 0 to 15"},
        GetterCase{"TutorialBelow", &ManagerScript::GetTutorialFlag, -1, "GetTutorialFlag: index -1 is outside 0 to 3"},
        GetterCase{"TutorialFarBelow", &ManagerScript::GetTutorialFlag, -1000000,
                   "GetTutorialFlag: index -1000000 is outside 0 to 3"},
        GetterCase{"TutorialAtSize", &ManagerScript::GetTutorialFlag, 4, "GetTutorialFlag: index 4 is outside 0 to 3"}),
    [](const auto& test) { return std::string(test.param.name); });

// [In the game] ------------------------------------------------------------------------

// A control whose scene data passes an index out of range: the click is logged and the
// toy stays the one chosen before.
TEST_F(GameTest, AButtonWithAnIndexOutOfRangeLogsTheLineAndChangesNothing) {
  WriteTutorialProgress(ManagerScript::kTutorialCount);  // free play: every button
  LaunchAndStart();
  Game().Wait(2.5);  // past the dolphin's entrance, when the command buttons come on
  ASSERT_EQ(Game().Click("ButtonToy"), "");  // opens the toy choice
  auto* swim_ring = GetScene().FindByName("ButtonSwimRing")->GetComponent<Button>();
  // The next line writes to `calls[0]`, and a second call on the button could change the toy by
  // itself.
  ASSERT_EQ(swim_ring->on_click.calls.size(), 1u);
  // The first index past the range 0 to 1, put in the scene's data so that it arrives through a
  // real click.
  swim_ring->on_click.calls[0].args = {"2"};
  const auto* toy = GetScene().FindComponent<ButtonToyScript>();
  // Copied before the click, to compare with the value after it.
  const ManagerScript::THROW_TYPE throw_type = Manager().ThrowType;

  // Click still returns an empty error: the press went through, and the refusal of the operation
  // behind it shows only in the log.
  ASSERT_EQ(Game().Click("ButtonSwimRing"), "");
  EXPECT_EQ(toy->ToyType, 0);
  EXPECT_EQ(Manager().ThrowType, throw_type);
  EXPECT_TRUE(GetScene().FindByName("ButtonToySub")->ActiveSelf());  // still open: the choice was not made
  // Searched from start to end, since the launch and the earlier click may have logged lines of
  // their own.
  const auto& log = GetScene().GetLog().Lines();
  EXPECT_NE(std::find(log.begin(), log.end(), "ClickButtonToySub: index 2 is outside 0 to 1"), log.end());
}

}  // namespace
}  // namespace lagoon::testing
