// The back key: which panel is innermost, and closing it through its own close control.
#include "game/ui/BackKey.h"

#include "engine/scene/game_object.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/ButtonWhistleScript.h"
#include "game/ui/CollectionScript.h"

namespace lagoon {

namespace {

bool Showing(const Handle<GameObject>& object) { return object && object->ActiveSelf(); }

}  // namespace

BackClosed CloseInnermost(Scene& scene) {
  // A sub-menu opens from the command bar, over the play area; the book and the settings
  // open over everything but the offer, which is asked for from any of them.
  if (ButtonToyScript* toy = scene.FindComponent<ButtonToyScript>(); toy != nullptr && Showing(toy->ButtonToySub)) {
    toy->CloseToySub();
    return BackClosed::ToySub;
  }
  if (ButtonWhistleScript* whistle = scene.FindComponent<ButtonWhistleScript>();
      whistle != nullptr && Showing(whistle->ButtonWhistleSub)) {
    whistle->CloseWhistleSub();
    return BackClosed::WhistleSub;
  }
  if (CollectionScript* book = scene.FindComponent<CollectionScript>(); book != nullptr && Showing(book->CollectionObj)) {
    book->PushCollectionCloseButton();
    return BackClosed::Book;
  }
  if (ManagerScript* manager = scene.FindComponent<ManagerScript>(); manager != nullptr && Showing(manager->SettingObj)) {
    manager->PushSettingCloseButton();
    return BackClosed::Settings;
  }
  if (FoodChargeAdScript* offer = scene.FindComponent<FoodChargeAdScript>(); offer != nullptr && offer->IsOpen()) {
    offer->PushFoodChargeAdCloseButton();
    return BackClosed::Offer;
  }
  return BackClosed::Nothing;
}

const char* BackClosedName(BackClosed closed) {
  switch (closed) {
    case BackClosed::ToySub: return "toy-sub";
    case BackClosed::WhistleSub: return "whistle-sub";
    case BackClosed::Book: return "book";
    case BackClosed::Settings: return "settings";
    case BackClosed::Offer: return "offer";
    case BackClosed::Nothing: break;
  }
  return "nothing";
}

}  // namespace lagoon
