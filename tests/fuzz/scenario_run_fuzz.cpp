// Fuzzes scenario runs: a script the parser accepts runs on the game's own scene, with a fresh
// data folder each time. The run is cut to kMaxFrames frames, kMaxCommands commands and
// kMaxDumps dumps in total, and every dump goes to one file of the fuzzer's folder, so no
// input runs long or writes anywhere else.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "engine/ads/test_ad_network.h"
#include "engine/register.h"
#include "game/game_components.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_temp_dir.h"

namespace {

constexpr int64_t kMaxFrames = 600;
constexpr size_t kMaxCommands = 100;
// A dump of the whole scene costs as much as a few hundred frames.
constexpr int kMaxDumps = 2;

const lagoon::ComponentRegistry& Registry() {
  static const lagoon::ComponentRegistry registry = [] {
    lagoon::ComponentRegistry all;
    lagoon::RegisterEngineComponents(all);
    lagoon::RegisterGameComponents(all);
    return all;
  }();
  return registry;
}

int64_t FramesOf(const std::string& seconds) {
  const double value = std::strtod(seconds.c_str(), nullptr);
  return static_cast<int64_t>(std::llround(value / lagoon::Session::kFrameSeconds));
}

// The frames a command steps at most, as RunScenario runs it.
int64_t FrameCost(const lagoon::ScenarioCommand& c) {
  const std::string& verb = c.verb;
  if (verb == "wait") return FramesOf(c.args[0]);
  if (verb == "frames") return std::strtoll(c.args[0].c_str(), nullptr, 10);
  if (verb == "stroke") return FramesOf(c.args[0]) + 2;
  if (verb == "press" || verb == "drag" || verb == "release" || verb == "wheel") return 1;
  if (verb == "click" || verb == "tap" || verb == "throw-water") return 2;
  if (verb == "ad") {
    const double video_frames = lagoon::TestAdNetwork::kVideoSeconds / lagoon::Session::kFrameSeconds;
    return c.args[0] == "watch" ? static_cast<int64_t>(std::ceil(video_frames)) + 3 : 1;
  }
  return 0;
}

// Cuts the script to the budget: a wait, frames or stroke past it is shortened to what is
// left, and the commands after it are dropped; dumps past the first few are dropped too.
void Bound(lagoon::Scenario& scenario, const std::filesystem::path& dump_file) {
  int64_t frames_left = kMaxFrames;
  int dumps = 0;
  std::vector<lagoon::ScenarioCommand> kept;
  for (lagoon::ScenarioCommand& c : scenario.commands) {
    if (kept.size() == kMaxCommands || frames_left <= 0) break;
    if (c.verb == "dump") {
      if (dumps++ == kMaxDumps) continue;
      c.args = {dump_file.string()};
    }
    const int64_t cost = FrameCost(c);
    if (cost > frames_left) {
      if (c.verb == "wait" || c.verb == "frames") {
        c.verb = "frames";
        c.args = {std::to_string(frames_left)};
      } else if (c.verb == "stroke") {
        c.args = {std::to_string(static_cast<double>(std::max<int64_t>(frames_left - 2, 0)) *
                                 lagoon::Session::kFrameSeconds)};
      } else {
        break;
      }
    }
    frames_left -= std::min(cost, frames_left);
    kept.push_back(std::move(c));
  }
  scenario.commands = std::move(kept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lagoon::fuzz::KeepPicturesInside();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lagoon::Scenario scenario;
  std::string error;
  if (!lagoon::ParseScenario(text, "fuzz.scenario", Registry(), scenario, error)) return 0;
  Bound(scenario, lagoon::fuzz::TempDir() / "dump.json");

  auto session = lagoon::fuzz::FreshSession(LAGOON_FUZZ_ASSETS);
  // The game's own scene always loads.
  if (!session) std::abort();
  const lagoon::ScenarioOutcome outcome = lagoon::RunScenario(**session, scenario);
  // A failed command says which line of the script it was.
  if (!outcome.ok && outcome.error.rfind("fuzz.scenario:", 0) != 0) std::abort();
  return 0;
}
