#include "game/game_components.h"

#include "game/ads/AdBanner.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"

namespace lagoon {

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Register<ManagerScript>()
      .Operation("SetFoodMeter", &ManagerScript::SetFoodMeter)
      .Operation("ViewAdFoodMeterWindow", &ManagerScript::ViewAdFoodMeterWindow)
      .Operation("DataSave", &ManagerScript::DataSave)
      .Operation("SetTotalFood", &ManagerScript::SetTotalFood)
      .Operation("SetTotalTouch", &ManagerScript::SetTotalTouch)
      .Operation("SetTotalBall", &ManagerScript::SetTotalBall)
      .Operation("SetTotalSwimring", &ManagerScript::SetTotalSwimring)
      .Operation("SetTotalWave", &ManagerScript::SetTotalWave)
      .Operation("SetTotalWhistle0", &ManagerScript::SetTotalWhistle0)
      .Operation("SetTotalWhistle1", &ManagerScript::SetTotalWhistle1)
      .Operation("SetTotalWhistle2", &ManagerScript::SetTotalWhistle2)
      .Operation("SetTotalWhistle3", &ManagerScript::SetTotalWhistle3)
      .Operation("SetTotalWhistle4", &ManagerScript::SetTotalWhistle4)
      .Operation("SetTotalWhistle5", &ManagerScript::SetTotalWhistle5)
      .Operation("SetTotalAppLaunch", &ManagerScript::SetTotalAppLaunch)
      .Operation("SetFoodRunout", &ManagerScript::SetFoodRunout)
      .Operation("SetConditionsFlag", &ManagerScript::SetConditionsFlag)
      .Operation("SetTutorialFlag", &ManagerScript::SetTutorialFlag);
  registry.Register<DolphinScript>().Operation("DolphinInit", &DolphinScript::DolphinInit);
  registry.Register<AdBanner>().Operation("Show", &AdBanner::Show);
}

}  // namespace lagoon
