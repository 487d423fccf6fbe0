// Runs every script in tests/scenarios through the real runner and checks its "#expect"
// lines against the state dump. Header lines set the run up:
//   #clock YYYY-MM-DD HH:MM:SS     wall clock start
//   #lang CODE                     device language
//   #store KEY int|float|string V  a save left by an earlier launch
//   #expect TYPE.FIELD JSON        field of the first component of TYPE in the dump
//   #expect PATH:TYPE.FIELD JSON   the same on the object at PATH ("Canvas/SaveNotice")
//   #expect-log TEXT               a log line
//   #expect-no-log TEXT            no such log line
//   #expect-audio CLIP             a clip played (in the dump's audio list)
//   #expect-none TYPE              no component of TYPE left in the scene
//   #next-launch                   the lines after it run in a new launch on the same save,
//                                  its wall clock where the last one stopped; the
//                                  expectations are checked against the last launch
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/scenario.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::filesystem::path> ScenarioFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(LAGOON_SCENARIOS_DIR)) {
    if (entry.path().extension() == ".scenario") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

const Json* FindField(const Json& dump, const std::string& type, const std::string& field,
                      const std::string& path = {}) {
  for (const Json& object : dump["objects"]) {
    if (!path.empty() && object["path"] != path) continue;
    auto components = object.find("components");
    if (components == object.end()) continue;
    auto component = components->find(type);
    if (component == components->end()) continue;
    auto value = component->find(field);
    return value == component->end() ? nullptr : &*value;
  }
  return nullptr;
}

bool Matches(const Json& actual, const Json& expected) {
  if (actual.is_number() && expected.is_number()) {
    return std::abs(actual.get<double>() - expected.get<double>()) <= 1e-5;  // float sums of many refill ticks
  }
  return actual == expected;
}

class ScenarioFile : public GameTest, public ::testing::WithParamInterface<std::filesystem::path> {};

TEST_P(ScenarioFile, MeetsItsExpectations) {
  std::ifstream in(GetParam());
  ASSERT_TRUE(in) << GetParam();
  std::stringstream text;
  text << in.rdbuf();

  std::string lang = "en";
  LocalDateTime clock = kStartClock;
  std::vector<std::pair<std::string, std::string>> expects;
  std::vector<std::string> expected_logs;
  std::vector<std::string> absent_logs;
  std::vector<std::string> expected_clips;
  std::vector<std::string> absent_types;
  std::vector<std::string> launches(1);  // each launch's lines; the others' left blank
  std::string line;
  int number = 0;
  while (std::getline(text, line)) {
    ++number;
    if (line.rfind("#next-launch", 0) == 0) launches.emplace_back(static_cast<size_t>(number - 1), '\n');
    for (size_t i = 0; i < launches.size(); ++i) launches[i] += (i + 1 == launches.size() ? line : std::string()) + '\n';
    std::istringstream words(line);
    std::string head;
    words >> head;
    std::string rest;
    std::getline(words >> std::ws, rest);
    const std::string where = GetParam().filename().string() + ":" + std::to_string(number);
    if (head == "#clock") {
      auto parsed = LocalDateTime::Parse(rest);
      ASSERT_TRUE(parsed) << where;
      clock = *parsed;
    } else if (head == "#lang") {
      lang = rest;
    } else if (head == "#store") {
      std::istringstream parts(rest);
      std::string key, type, value;
      parts >> key >> type;
      std::getline(parts >> std::ws, value);
      WriteStore([&](PrefsStore& s) {
        if (type == "int") s.SetInt(key, std::stoi(value));
        if (type == "float") s.SetFloat(key, std::stof(value));
        if (type == "string") s.SetString(key, value);
      });
      ASSERT_TRUE(type == "int" || type == "float" || type == "string") << where;
    } else if (head == "#expect") {
      const size_t space = rest.find(' ');
      ASSERT_NE(space, std::string::npos) << where;
      expects.emplace_back(rest.substr(0, space), rest.substr(space + 1));
    } else if (head == "#expect-log") {
      expected_logs.push_back(rest);
    } else if (head == "#expect-no-log") {
      absent_logs.push_back(rest);
    } else if (head == "#expect-audio") {
      expected_clips.push_back(rest);
    } else if (head == "#expect-none") {
      absent_types.push_back(rest);
    }
  }
  ASSERT_FALSE(expects.empty() && expected_logs.empty() && expected_clips.empty() && absent_types.empty())
      << GetParam() << " expects nothing";

  for (const std::string& launch : launches) {
    Session& session = Launch(lang, clock);
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(launch, GetParam().string(), session.Registry(), scenario, error)) << error;
    const ScenarioOutcome outcome = RunScenario(session, scenario);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    clock = session.GetScene().Wall().Now();
  }

  const Json dump = Game().Dump();
  for (const auto& [target, value] : expects) {
    const size_t colon = target.find(':');
    const std::string path = colon == std::string::npos ? std::string() : target.substr(0, colon);
    const std::string field = colon == std::string::npos ? target : target.substr(colon + 1);
    const size_t dot = field.find('.');
    const Json* actual = FindField(dump, field.substr(0, dot), field.substr(dot + 1), path);
    ASSERT_NE(actual, nullptr) << target << " is not in the dump";
    EXPECT_TRUE(Matches(*actual, Json::parse(value))) << target << " is " << actual->dump() << ", expected " << value;
  }
  for (const std::string& log_line : expected_logs) {
    EXPECT_NE(std::find(dump["log"].begin(), dump["log"].end(), log_line), dump["log"].end()) << log_line;
  }
  for (const std::string& log_line : absent_logs) {
    EXPECT_EQ(std::find(dump["log"].begin(), dump["log"].end(), log_line), dump["log"].end()) << log_line;
  }
  for (const std::string& clip : expected_clips) {
    const auto& audio = dump["audio"];
    EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [&](const Json& played) { return played["clip"] == clip; }))
        << clip << " was not played";
  }
  for (const std::string& type : absent_types) {
    for (const Json& object : dump["objects"]) {
      const auto components = object.find("components");
      EXPECT_TRUE(components == object.end() || !components->contains(type)) << object["path"] << " has " << type;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioFile, ::testing::ValuesIn(ScenarioFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param_info) {
                           return param_info.param.stem().string();
                         });

}  // namespace
}  // namespace lagoon::testing
