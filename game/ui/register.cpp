// The command menu's components, the collection book and the tutorial, in the order they are
// registered; each class lists its fields (and operations, in its RegisterType) beside its
// code.
#include "engine/scene/component_registry.h"
#include "game/game_components.h"
#include "game/ui/ButtonFoodScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/ButtonSelectScript.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/ButtonWhistleScript.h"
#include "game/ui/CollectionItemScript.h"
#include "game/ui/CollectionScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/PhotoScript.h"
#include "game/ui/RewardCardScript.h"
#include "game/ui/TutorialScript.h"

namespace lagoon {

void RegisterGameUiComponents(ComponentRegistry& registry) {
  CommandScript::RegisterType(registry);
  ButtonFoodScript::RegisterType(registry);
  ButtonHandScript::RegisterType(registry);
  ButtonToyScript::RegisterType(registry);
  ButtonWhistleScript::RegisterType(registry);
  registry.Register<ButtonSelectScript>();
  PhotoScript::RegisterType(registry);
  CollectionScript::RegisterType(registry);
  registry.Register<CollectionItemScript>();
  RewardCardScript::RegisterType(registry);
  TutorialScript::RegisterType(registry);
}

}  // namespace lagoon
