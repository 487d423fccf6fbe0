// The screen-fitting components of game/util, the water camera's depth request and the
// screenshot marker, in the order they are registered; each class lists its fields (and
// operations, in its RegisterType) beside its code.
#include "engine/scene/component_registry.h"
#include "game/game_components.h"
#include "game/util/CameraFovControl.h"
#include "game/util/FpsDisplayScript.h"
#include "game/util/SafeAreaScript.h"
#include "game/util/Screenshot.h"
#include "game/util/WaterDepthCamera.h"

namespace lagoon {

void RegisterGameUtilComponents(ComponentRegistry& registry) {
  CameraFovControl::RegisterType(registry);
  registry.Register<SafeAreaScript>();
  registry.Register<FpsDisplayScript>();
  registry.Register<WaterDepthCamera>();
  registry.Register<Screenshot>();
}

}  // namespace lagoon
