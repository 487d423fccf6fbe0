// Registers the UI and input components with the scene data (RectTransform and
// Text are registered with the engine's core components).
#pragma once

namespace lagoon {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace lagoon
