// The game's entry point, SDL_main: plays the game in a window, runs it headless (scenario
// scripts, state dumps) or edits the save store with the "prefs" tool. It lives in the
// shared library lagoon_main, which SDL's Android activity loads; the desktop's lagoon
// executable calls it from main.
#include "app/game_main.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/prefs_tool.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/window_app.h"
#include "engine/backends/sdl/sdl_pref_path.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A display server, or an SDL video driver asked for by name (such as "offscreen").
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// What a headless run without a window came to: the state a player cares about, not the dump.
void PrintSummary(const lagoon::Session& session, const lagoon::Options& options) {
  const lagoon::Scene& scene = session.GetScene();
  std::printf("lagoon: the headless demo played %.1f s of game time (%s)\n", scene.Clock().Time(),
              options.script->c_str());
  if (const auto* manager = scene.FindComponent<lagoon::ManagerScript>()) {
    std::printf("lagoon: friend points %d, food meter %.2f, fish eaten %d, launches %d\n",
                lagoon::ManagerScript::friend_point, static_cast<double>(manager->FoodMeter.Value()),
                manager->GetTotalFood(), manager->GetTotalAppLaunch());
  }
  std::printf("lagoon: the save is %s; --dump FILE writes the whole state\n",
              (options.session.data_dir / lagoon::kPrefsFileName).string().c_str());
}

int RunGame(lagoon::Options options, const char* argv0) {
  bool demo = false;
  if (options.session.assets_dir.empty()) options.session.assets_dir = lagoon::DefaultAssetsDir(argv0);
  if (options.session.data_dir.empty()) {
    lagoon::Result<std::filesystem::path> data_dir = lagoon::DefaultDataDir(lagoon::SdlPrefPath);
    if (!data_dir) {
      std::fprintf(stderr, "lagoon: %s\n", data_dir.Error().c_str());
      return kExitUsage;
    }
    options.session.data_dir = *data_dir;
  }

  if (!options.headless) {
    if (HasDisplay()) {
      if (std::optional<int> code = lagoon::RunWindowed(options)) return *code;
    } else {
      std::fprintf(stderr, "lagoon: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                           "running the headless demo instead\n");
    }
    // No window to be had: the headless demo plays instead, and says in a few lines how it went.
    if (!options.script) options.script = (options.session.assets_dir / "scenarios" / "demo.scenario").string();
    demo = true;
  }

  lagoon::Result<std::unique_ptr<lagoon::Session>> created = lagoon::Session::Create(options.session);
  if (!created) {
    // A broken scene or template is wrong input, as a bad script line is.
    std::fprintf(stderr, "lagoon: %s\n", created.Error().c_str());
    return kExitUsage;
  }
  std::unique_ptr<lagoon::Session> session = std::move(*created);
  std::string error;
  if (options.script) {
    lagoon::Scenario scenario;
    std::string text;
    if (!lagoon::ReadScript(*options.script, text, error)) {
      std::fprintf(stderr, "lagoon: --script: %s\n", error.c_str());
      return kExitUsage;
    }
    if (!lagoon::ParseScenario(text, *options.script, session->Registry(), scenario, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kExitUsage;
    }
    const lagoon::ScenarioOutcome outcome = lagoon::RunScenario(*session, scenario);
    if (!outcome.ok) {
      std::fprintf(stderr, "%s\n", outcome.error.c_str());
      return kExitUsage;
    }
  }
  if (options.dump && !lagoon::WriteDump(*session, *options.dump, error)) {
    std::fprintf(stderr, "lagoon: --dump: %s\n", error.c_str());
    return kExitFailure;
  }
  if (demo) PrintSummary(*session, options);
  return kExitOk;
}

}  // namespace

int SDL_main(int argc, char* argv[]) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "prefs") {
    const lagoon::Result<std::filesystem::path> data_dir = lagoon::DefaultDataDir(lagoon::SdlPrefPath);
    const bool folder_given = args.size() > 1 && args[1] == "--data-dir";
    if (!data_dir && !folder_given) {
      std::fprintf(stderr, "lagoon: %s\n", data_dir.Error().c_str());
      return kExitUsage;
    }
    return lagoon::RunPrefsTool({args.begin() + 1, args.end()}, data_dir ? *data_dir : std::filesystem::path(),
                                std::cout, std::cerr);
  }
  lagoon::Options options;
  std::string error;
  if (!lagoon::ParseOptions(args, options, error)) {
    std::fprintf(stderr, "lagoon: %s\n%s", error.c_str(), lagoon::kUsage);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(lagoon::kUsage, stdout);
    return kExitOk;
  }
  if (options.list_devices) {
    std::fputs(lagoon::DeviceProfileTable().c_str(), stdout);
    return kExitOk;
  }
  if (options.version) {
    std::printf("lagoon %s\n", LAGOON_VERSION);
    return kExitOk;
  }
  return RunGame(std::move(options), argv[0]);
}
