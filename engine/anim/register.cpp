// The animation module's component; its field list is beside its code, in animator.cpp.
#include "engine/anim/animator.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"

namespace lagoon {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<Animator>();
}

}  // namespace lagoon
