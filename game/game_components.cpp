#include "game/game_components.h"

#include "game/ads/AdBanner.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinLook.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ui/ButtonFoodScript.h"
#include "game/ui/ButtonHandScript.h"
#include "game/ui/ButtonSelectScript.h"
#include "game/ui/ButtonToyScript.h"
#include "game/ui/CommandScript.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"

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
      .Operation("SetTutorialFlag", &ManagerScript::SetTutorialFlag)
      .Operation("ChangeThrowType", &ManagerScript::ChangeThrowType)
      .Operation("ThrowPoint", &ManagerScript::ThrowPoint)
      .Operation("ObjThrow", &ManagerScript::ObjThrow)
      .Operation("PushSoundButton", &ManagerScript::PushSoundButton);
  registry.Register<DolphinScript>()
      .Operation("DolphinInit", &DolphinScript::DolphinInit)
      .Operation("SetActionMove", &DolphinScript::SetActionMove)
      .Operation("ReSetAction", &DolphinScript::ReSetAction)
      .Operation("SetAnimatorString", &DolphinScript::SetAnimatorString)
      .Operation("SetParticle", &DolphinScript::SetParticle)
      .Operation("JumpSE0", &DolphinScript::JumpSE0)
      .Operation("JumpSE1", &DolphinScript::JumpSE1);
  registry.Register<DolphinLook>();
  registry.Register<AdBanner>().Operation("Show", &AdBanner::Show);
  registry.Register<FoodChargeAdScript>()
      .Operation("ReadyAd", &FoodChargeAdScript::ReadyAd)
      .Operation("PushFoodChargeAdCloseButton", &FoodChargeAdScript::PushFoodChargeAdCloseButton);
  registry.Register<CommandScript>().Operation("ButtonState", &CommandScript::ButtonState);
  registry.Register<ButtonFoodScript>()
      .Operation("ClickButtonFood", &ButtonFoodScript::ClickButtonFood)
      .Operation("TimeRingUpdate", &ButtonFoodScript::TimeRingUpdate);
  registry.Register<ButtonHandScript>()
      .Operation("ClickButtonHand", &ButtonHandScript::ClickButtonHand)
      .Operation("DolphinStrokeHand", &ButtonHandScript::DolphinStrokeHand)
      .Operation("HandObjView", &ButtonHandScript::HandObjView);
  registry.Register<ButtonToyScript>()
      .Operation("ClickButtonToy", &ButtonToyScript::ClickButtonToy)
      .Operation("ClickButtonToySub", &ButtonToyScript::ClickButtonToySub)
      .Operation("ClickButtonWave", &ButtonToyScript::ClickButtonWave)
      .Operation("CloseToySub", &ButtonToyScript::CloseToySub);
  registry.Register<ButtonSelectScript>();
  registry.Register<TutorialScript>().Operation("AdvanceTutorial", &TutorialScript::AdvanceTutorial);
  registry.Register<PointManagerScript>()
      .Operation("SetPoint", &PointManagerScript::SetPoint)
      .Operation("HidePoint", &PointManagerScript::HidePoint)
      .Operation("ReduceLvTimer", &PointManagerScript::ReduceLvTimer);
  RegisterWaterComponents(registry);
}

}  // namespace lagoon
