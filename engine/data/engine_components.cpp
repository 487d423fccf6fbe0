// Registers the components the engine itself provides.
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lagoon {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Text>();
}

}  // namespace lagoon
