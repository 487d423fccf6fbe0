// Registers the components of the objects in the water: the thrown fish and toys and the
// wave, with the operations controls and scenario scripts may call.
#include "game/game_components.h"
#include "game/water/FeedFishScript.h"
#include "game/water/ToyScript.h"
#include "game/water/WaveScript.h"

namespace lagoon {

void RegisterWaterComponents(ComponentRegistry& registry) {
  // EatFishEnd takes a tween handle and setManagerScript a manager: code calls them, not scripts.
  registry.Register<FeedFishScript>().Operation("WaterHit", &FeedFishScript::WaterHit);
  registry.Register<ToyScript>()
      .Operation("WaterHit", &ToyScript::WaterHit)
      .Operation("CatchToy", &ToyScript::CatchToy)
      .Operation("ReturnToy", &ToyScript::ReturnToy);
  registry.Register<WaveScript>().Operation("MoveWave", &WaveScript::MoveWave);
}

}  // namespace lagoon
