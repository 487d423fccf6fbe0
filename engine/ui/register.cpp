// The UI module's components, in the order they are registered; each class lists its fields
// (and operations, in its RegisterType) beside its code.
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hide_behind_panels.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"

namespace lagoon {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Text>();
  registry.Register<Canvas>();
  registry.Register<Image>();
  registry.Register<Button>();
  registry.Register<ScrollView>();
  registry.Register<ShrinkToFit>();
  registry.Register<HideBehindPanels>();
}

}  // namespace lagoon
