// The one entry that registers every component of the game: each folder registers its own.
#include "game/game_components.h"

namespace lagoon {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterGameCoreComponents(registry);
  RegisterGameDolphinComponents(registry);
  RegisterGameWaterComponents(registry);
  RegisterGameUiComponents(registry);
  RegisterGameAdsComponents(registry);
  RegisterGameUtilComponents(registry);
  RegisterGameLocalisationComponents(registry);
}

}  // namespace lagoon
