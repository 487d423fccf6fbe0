// The components of the objects in the water: the thrown fish and toys, the wave and the
// target ring, in the order they are registered; each class lists its fields (and operations,
// in its RegisterType) beside its code.
#include "engine/scene/component_registry.h"
#include "game/game_components.h"
#include "game/water/FeedFishScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/PointScript.h"
#include "game/water/ToyLook.h"
#include "game/water/ToyScript.h"
#include "game/water/WaveLook.h"
#include "game/water/WaveScript.h"

namespace lagoon {

void RegisterGameWaterComponents(ComponentRegistry& registry) {
  FeedFishScript::RegisterType(registry);
  ToyScript::RegisterType(registry);
  registry.Register<ToyLook>();
  registry.Register<WaveLook>();
  WaveScript::RegisterType(registry);
  PointManagerScript::RegisterType(registry);
  registry.Register<PointScript>();
}

}  // namespace lagoon
