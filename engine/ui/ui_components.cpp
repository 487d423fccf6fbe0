// Registration of the UI and input component types.
#include "engine/ui/ui_components.h"

#include "engine/input/play_area.h"
#include "engine/input/pointer_handler.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace lagoon {

// Enters five component types, drawing and input together, in the caller's registry through one
// typed Register call each; none of them is given a scripted operation here.
void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<Image>();
  registry.Register<Button>();
  registry.Register<PointerHandler>();
  registry.Register<PlayArea>();
}

}  // namespace lagoon
