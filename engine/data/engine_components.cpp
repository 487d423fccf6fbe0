// Registers the components the engine itself provides.
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace lagoon {

// Fills the registry with the engine's own component types, five directly and the rest through the
// physics, UI and render modules. The scene loader refuses a type it cannot find there, so call
// this before loading.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Text>();
  registry.Register<Animator>();
  registry.Register<AudioSource>();
  registry.Register<ParticleSystem>();
  RegisterPhysicsComponents(registry);
  RegisterUiComponents(registry);
  RegisterRenderComponents(registry);
}

}  // namespace lagoon
