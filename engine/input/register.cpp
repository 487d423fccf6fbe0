// The input module's components, the targets of routed presses, in the order they are
// registered; each class lists its fields (and operations, in its RegisterType) beside its
// code.
#include "engine/input/play_area.h"
#include "engine/input/pointer_handler.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

// Registers the two components that can receive a press outside the UI, and lists the event
// bindings each one shows to a field visitor.
void RegisterInputComponents(ComponentRegistry& registry) {
  registry.Register<PointerHandler>();
  registry.Register<PlayArea>();
}

}  // namespace lagoon
