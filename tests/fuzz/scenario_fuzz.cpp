// Fuzzes the scenario parser: any bytes are either a checked script or a "FILE:LINE: reason".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "engine/register.h"
#include "game/game_components.h"

namespace {

const lagoon::ComponentRegistry& Registry() {
  // Built once: the parser checks "call" lines against every component the game has.
  static const lagoon::ComponentRegistry registry = [] {
    lagoon::ComponentRegistry all;
    lagoon::RegisterEngineComponents(all);
    lagoon::RegisterGameComponents(all);
    return all;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lagoon::Scenario scenario;
  std::string error;
  const bool parsed = lagoon::ParseScenario(text, "fuzz.scenario", Registry(), scenario, error);
  // A refusal always says where; an accepted script says nothing.
  if (parsed != error.empty()) std::abort();
  if (!parsed && error.rfind("fuzz.scenario:", 0) != 0) std::abort();
  return 0;
}
