// The scenario's `dump` command mid-run: a log line holding bytes that are not UTF-8 (a
// folder's name can hold any) is written as U+FFFD, and the run goes on to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

class ScenarioDumpTest : public GameTest {};

TEST_F(ScenarioDumpTest, ALogLineThatIsNotUtf8IsDumpedAsTheReplacementCharacter) {
  Session& session = LaunchAndStart();
  session.GetLog().Write("photo: saved /home/\xFF/Pictures/Lagoon/\xE3\x81");
  const std::filesystem::path file = data_dir_ / "mid.json";
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario("frames 1\ndump " + file.string() + "\nframes 1\n", "t.scenario", session.Registry(),
                            scenario, error))
      << error;
  const ScenarioOutcome outcome = RunScenario(session, scenario);
  ASSERT_TRUE(outcome.ok) << outcome.error;

  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  nlohmann::json dump;
  ASSERT_NO_THROW(dump = nlohmann::json::parse(text)) << text;  // strict: valid UTF-8 only
  bool found = false;
  for (const auto& line : dump["log"]) {
    found = found || line == "photo: saved /home/\xEF\xBF\xBD/Pictures/Lagoon/\xEF\xBF\xBD";
  }
  EXPECT_TRUE(found) << dump["log"].dump(2);
}

}  // namespace
}  // namespace lagoon::testing
