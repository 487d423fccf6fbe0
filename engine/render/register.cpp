// The render module's components, in the order they are registered; each class lists its
// fields (and operations, in its RegisterType) beside its code.
#include "engine/register.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

// A new component of this module needs a line here as well as its own DescribeFields.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<ParticleLook>();
  registry.Register<SpriteRenderer>();
  registry.Register<Camera>();
}

}  // namespace lagoon
