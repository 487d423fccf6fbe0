// The scenario parser's refusals: every reason a script is rejected before it runs, each
// reported as "FILE:LINE: reason"; and the clock move refused while it runs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "engine/register.h"
#include "game/game_components.h"
#include "tests/game/game_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::testing {
namespace {

// Checks the scenario language's errors at the two moments they can arise. The refusal table and
// the byte-order-mark test hand text straight to ParseScenario with a registry of component types,
// so they need no session. The clock and ad tests go on from there: they launch a game through
// GameTest, expect the same parser to accept the script, and read the error from RunScenario,
// because only the running session knows the wall clock or whether an ad is up. Both functions
// report the script's name and line in the same form, and the messages are compared whole.
struct RefusalCase {
  const char* name;
  const char* script;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. A failing row is then shown by its label instead of as the raw bytes of three
// pointers.
void PrintTo(const RefusalCase& row, std::ostream* out) { *out << row.name; }

// Each script has a good line first, so the line number is seen to count.
const RefusalCase kRefusals[] = {
    {"unterminated quote", "frames 1\nclick \"Button", "t.scenario:2: unterminated quote"},
    {"wait negative", "frames 1\nwait -1", "t.scenario:2: wait takes a number of seconds >= 0"},
    {"wait not a number", "frames 1\nwait soon", "t.scenario:2: wait takes a number of seconds >= 0"},
    {"wait infinite", "frames 1\nwait inf", "t.scenario:2: wait takes a number of seconds >= 0"},
    {"frames fraction", "frames 1\nframes 1.5", "t.scenario:2: frames takes a whole number >= 0"},
    {"frames negative", "frames 1\nframes -2", "t.scenario:2: frames takes a whole number >= 0"},
    {"app unknown event", "frames 1\napp sleep",
     "t.scenario:2: app takes one of: pause, resume, focus-lost, focus-gained, quit"},
    {"clock without sign", "frames 1\nclock 60", "t.scenario:2: clock takes +SECONDS or -SECONDS"},
    {"call nothing", "frames 1\ncall", "t.scenario:2: call takes COMPONENT.OPERATION [ARGS...]"},
    {"call without dot", "frames 1\ncall ManagerScript",
     "t.scenario:2: call takes COMPONENT.OPERATION, got \"ManagerScript\""},
    {"call unknown type", "frames 1\ncall Boat.Sail", "t.scenario:2: unknown component type \"Boat\""},
    {"call unknown operation", "frames 1\ncall ManagerScript.Fly",
     "t.scenario:2: ManagerScript has no operation \"Fly\""},
    {"dump two files", "frames 1\ndump a b", "t.scenario:2: dump takes one file name ('-' for standard output)"},
    {"press one number", "frames 1\npress 10", "t.scenario:2: press takes screen X Y in pixels"},
    {"drag not numbers", "frames 1\ndrag x y", "t.scenario:2: drag takes screen X Y in pixels"},
    {"throw water one number", "frames 1\nthrow-water 1", "t.scenario:2: throw-water takes world X Z"},
    {"release with an argument", "frames 1\nrelease now", "t.scenario:2: release takes nothing"},
    {"screenshot not png", "frames 1\nscreenshot shot.jpg", "t.scenario:2: screenshot takes one FILE.png"},
    {"click nothing", "frames 1\nclick", "t.scenario:2: click takes the name of a UI object"},
    {"wheel without notches", "frames 1\nwheel 10 20",
     "t.scenario:2: wheel takes screen X Y in pixels and a number of notches (up is positive)"},
    {"check cutouts with an argument", "frames 1\ncheck-cutouts notch", "t.scenario:2: check-cutouts takes nothing"},
    {"stroke negative", "frames 1\nstroke -0.5", "t.scenario:2: stroke takes a number of seconds >= 0"},
    {"lang nothing", "frames 1\nlang", "t.scenario:2: lang takes a language code such as ja, en or ja_JP.UTF-8"},
    {"lang c locale", "frames 1\nlang C", "t.scenario:2: lang takes a language code such as ja, en or ja_JP.UTF-8"},
    {"unknown command", "frames 1\njump 3", "t.scenario:2: unknown command \"jump\""},
    {"ads unknown fill", "frames 1\nads plenty",
     "t.scenario:2: ads takes one of: fill, no-fill, fail-show, or latency SECONDS"},
    {"ads latency missing", "frames 1\nads latency",
     "t.scenario:2: ads takes one of: fill, no-fill, fail-show, or latency SECONDS"},
    {"ads latency negative", "frames 1\nads latency -1",
     "t.scenario:2: ads latency takes a number of seconds from 0 to 3600, got -1"},
    {"ads latency beyond an hour", "frames 1\nads latency 3601",
     "t.scenario:2: ads latency takes a number of seconds from 0 to 3600, got 3601"},
    {"ad unknown action", "frames 1\nad skip", "t.scenario:2: ad takes watch or close"},
    {"wait beyond a day", "frames 1\nwait 86400.5",
     "t.scenario:2: wait takes at most 86400 seconds (a day of game time), got 86400.5"},
    {"wait huge", "frames 1\nwait 1e300",
     "t.scenario:2: wait takes at most 86400 seconds (a day of game time), got 1e300"},
    {"frames beyond a day", "frames 1\nframes 5184001",
     "t.scenario:2: frames takes at most 5184000 (a day of game time), got 5184001"},
    {"frames beyond a whole number", "frames 1\nframes 99999999999999999999",
     "t.scenario:2: frames takes a whole number >= 0"},
    {"stroke beyond a day", "frames 1\nstroke 1e12",
     "t.scenario:2: stroke takes at most 86400 seconds (a day of game time), got 1e12"},
    {"clock forward beyond the calendar", "frames 1\nclock +1e300",
     "t.scenario:2: clock +1e300 moves the wall clock beyond the years 0000 to 9999"},
    {"clock back beyond the calendar", "frames 1\nclock -4e11",
     "t.scenario:2: clock -4e11 moves the wall clock beyond the years 0000 to 9999"},
    {"byte-order mark after the start", "frames 1\n\xEF\xBB\xBF" "frames 1",
     "t.scenario:2: unknown command \"\xEF\xBB\xBF" "frames\""},
    {"after comments and blank lines", "# a comment\n\nframes 1  # and another\nwait -0.1",
     "t.scenario:4: wait takes a number of seconds >= 0"},
};

class ScenarioRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The comparison is for equality, so rewording a message in the parser means changing its row too.
// The limits in the rows agree with each other: a day is 86400 seconds, which at 60 frames a
// second is 5184000 frames, and the rows go just past each, with 86400.5 and 5184001.
TEST_P(ScenarioRefusal, NamesTheFileTheLineAndTheReason) {
  ComponentRegistry registry;
  // The parser looks up the target of `call` here. "ManagerScript.Fly" can be refused for its
  // operation only when the type itself is known, while "Boat" has to stay unregistered for its
  // own row.
  RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  Scenario scenario;
  std::string error;
  EXPECT_FALSE(ParseScenario(GetParam().script, "t.scenario", registry, scenario, error));
  EXPECT_EQ(error, GetParam().error);
}

// GoogleTest allows only letters, digits and underscores in a test name and needs each to be
// unique within the suite; the rows' labels hold spaces, so LabelName supplies the names.
INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioRefusal, ::testing::ValuesIn(kRefusals), testing_support::LabelName());

// Editors that save UTF-8 with a byte-order mark put it before the first command.
TEST(ScenarioParse, TakesAByteOrderMarkAtTheStart) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  Scenario scenario;
  std::string error;
  // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
  // and the "f" of "frames" is one. The wait of 86400 is the limit itself, so this also shows that
  // the limit is allowed and only more than it is refused.
  ASSERT_TRUE(ParseScenario("\xEF\xBB\xBF" "frames 2\nwait 86400\nstroke 1", "t.scenario", registry, scenario, error))
      << error;
  // Three lines give three commands, so the mark adds none of its own. This is an ASSERT because
  // the next lines index into the list.
  ASSERT_EQ(scenario.commands.size(), 3u);
  EXPECT_EQ(scenario.commands[0].verb, "frames");
  EXPECT_EQ(scenario.commands[0].args, std::vector<std::string>{"2"});
}

// Whether a move leaves the calendar depends on where the wall clock is when it runs.
class ScenarioClockMove : public GameTest {};

TEST_F(ScenarioClockMove, BeyondTheCalendarIsAnErrorNamingTheLine) {
  // The clock starts at midnight on the calendar's last day. The first move of 3600 seconds
  // reaches 01:00:00 and fits; the second, of 86400, would land on 01:00:00 a day later, in the
  // year 10000.
  Session& session = LaunchAndStart("en", LocalDateTime::FromCivil(9999, 12, 31, 0, 0, 0));
  Scenario scenario;
  std::string error;
  // Parsing succeeds because neither move is too long in itself. The table's +1e300 is refused at
  // this stage, since no starting time could make room for it.
  ASSERT_TRUE(ParseScenario("clock +3600\nclock +86400\n", "t.scenario", session.Registry(), scenario, error)) << error;
  const ScenarioOutcome outcome = RunScenario(session, scenario);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "t.scenario:2: clock +86400 moves the wall clock past 9999-12-31 23:59:59");
  // Thirteen characters cover the date and the hour. Hour 01 also shows that the refused move left
  // the clock alone: stopping it at the last valid second would give 23.
  EXPECT_EQ(session.GetScene().Wall().Now().ToText().substr(0, 13), "9999-12-31 01");  // the first move was made

  // The other end of the calendar: 30 seconds into the year 0000, going back 60 would need
  // 23:59:30 on the day before. From here on the session is reached through session_, as the
  // reference above was taken from the earlier launch.
  Launch("en", LocalDateTime::FromCivil(0, 1, 1, 0, 0, 30));
  // The same scenario object is filled again, so the parser has to replace the two earlier
  // commands. Were they kept, +3600 and +86400 would run first and -60 would then fit in the
  // calendar, giving no error.
  ASSERT_TRUE(ParseScenario("clock -60", "t.scenario", session_->Registry(), scenario, error)) << error;
  EXPECT_EQ(RunScenario(*session_, scenario).error,
            "t.scenario:1: clock -60 moves the wall clock before 0000-01-01 00:00:00");
}

// Whether an ad is showing is known only as the script runs.
class ScenarioAdCommands : public GameTest {};

TEST_F(ScenarioAdCommands, ClosingOrWatchingWithNoAdShowingIsAnErrorNamingTheLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  for (const Case& c : {Case{"frames 1\nad close", "t.scenario:2: ad close: no ad is showing"},
                        Case{"ads fail-show\nframes 1\nad watch", "t.scenario:3: ad watch: no ad is showing"}}) {
    // Every row gets a launch of its own, so an `ads` setting made by one script is not carried
    // into the next through the same session.
    Session& session = LaunchAndStart();
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(c.script, "t.scenario", session.Registry(), scenario, error)) << error;
    EXPECT_EQ(RunScenario(session, scenario).error, c.error);
  }
}

TEST_F(ScenarioAdCommands, ChangeTheTestNetworkMidRun) {
  Session& session = LaunchAndStart();
  Scenario scenario;
  std::string error;
  // No `frames` line follows, so both settings have to take effect when their command runs,
  // without waiting for a game step.
  ASSERT_TRUE(ParseScenario("ads no-fill\nads latency 2.5", "t.scenario", session.Registry(), scenario, error));
  ASSERT_TRUE(RunScenario(session, scenario).ok);
  // Read after both commands: setting the latency must leave the fill chosen on the line before as
  // it was.
  EXPECT_EQ(session.Ads().Fill(), AdFill::NoFill);
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(session.Ads().Latency(), 2.5);
}

}  // namespace
}  // namespace lagoon::testing
