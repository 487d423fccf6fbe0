// The back key closes what is open, innermost first, one thing a press, and nothing when
// nothing is open.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/ui/BackKey.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

// One row of the table. Both fields are space-separated lists of the short names PathOf knows. The
// closes list is in press order and may also hold "nothing", for a press that finds no panel to
// close.
struct BackCase {
  const char* open;    // what is shown before the presses, by short name
  const char* closes;  // what each press closes, in turn
};

class BackKeyTest : public GameTest, public ::testing::WithParamInterface<BackCase> {
 protected:
  // The test also passes the name of whatever a press closed through here, so these short names
  // have to match what BackClosedName returns for each panel. "nothing" has no path and would
  // throw, which is why the test handles that result before it looks up a panel.
  static const char* PathOf(const std::string& name) {
    if (name == "toy-sub") return "Canvas/Command/ButtonToySub";
    if (name == "whistle-sub") return "Canvas/Command/ButtonWhistleSub";
    if (name == "book") return "Canvas/CollectionObj";
    if (name == "settings") return "Canvas/SettingObj";
    if (name == "offer") return "Canvas/FoodChargeAdObj";
    throw std::runtime_error("no panel " + name);
  }
  GameObject& Panel(const std::string& name) {
    GameObject* object = Game().GetScene().FindByPath(PathOf(name));
    if (object == nullptr) throw std::runtime_error(std::string("no object ") + PathOf(name));
    return *object;
  }
  // Joins the names of the panels whose own active flag is set, in this fixed order. Two snapshots
  // are therefore equal exactly when the same panels show, whatever order they were opened in.
  std::string Shown() {
    std::string shown;
    for (const char* name : {"toy-sub", "whistle-sub", "book", "settings", "offer"}) {
      if (Panel(name).ActiveSelf()) shown += shown.empty() ? name : std::string(" ") + name;
    }
    return shown;
  }
};

TEST_P(BackKeyTest, EachPressClosesTheInnermostOpenThing) {
  WriteTutorialProgress(4);  // past the tutorial: every panel may open
  LaunchAndStart();
  // Starts from five closed panels whatever the launch left showing. Panels are switched directly
  // rather than through their buttons, so a row can show any combination at once.
  for (const char* name : {"toy-sub", "whistle-sub", "book", "settings", "offer"}) Panel(name).SetActive(false);
  std::istringstream open(GetParam().open);
  for (std::string name; open >> name;) Panel(name).SetActive(true);
  Game().Step();

  std::string closes;
  std::istringstream expected(GetParam().closes);
  // The words of the expected list only set how many presses are made; the order is compared as a
  // whole after the loop. For "offer settings" there are three presses, and closes grows from
  // "settings" to "settings offer" to "settings offer nothing".
  for (std::string want; expected >> want;) {
    const std::string before = Shown();
    const BackClosed closed = Game().Back();
    Game().Step();
    closes += closes.empty() ? BackClosedName(closed) : std::string(" ") + BackClosedName(closed);
    if (closed == BackClosed::Nothing) {
      EXPECT_EQ(Shown(), before) << "a press with nothing open changed what shows";
    } else {
      EXPECT_FALSE(Panel(BackClosedName(closed)).ActiveSelf()) << BackClosedName(closed) << " still shows";
    }
  }
  EXPECT_EQ(closes, GetParam().closes);
  EXPECT_EQ(Shown(), "");
}

// Rows are labelled by index because a test name may hold only letters, digits and underscores,
// and the lists contain spaces and hyphens. Inserting a row renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKeyTest,
    ::testing::Values(BackCase{"", "nothing nothing"}, BackCase{"toy-sub", "toy-sub nothing"},
                      BackCase{"whistle-sub", "whistle-sub nothing"}, BackCase{"book", "book nothing"},
                      BackCase{"settings", "settings nothing"}, BackCase{"offer", "offer nothing"},
                      BackCase{"offer settings", "settings offer nothing"},
                      BackCase{"settings book", "book settings nothing"},
                      BackCase{"offer book toy-sub", "toy-sub book offer nothing"},
                      BackCase{"offer settings book whistle-sub", "whistle-sub book settings offer nothing"}),
    [](const ::testing::TestParamInfo<BackCase>& param) { return "Case" + std::to_string(param.index); });

}  // namespace
}  // namespace lagoon::testing
