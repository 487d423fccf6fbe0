// The game core's component, the manager: its field list (the saved state first, from the
// save table) and the operations scene controls and scenario scripts may call.
#include "engine/audio/audio.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/AdBanner.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/core/ManagerScript.h"
#include "game/dolphin/DolphinScript.h"
#include "game/game_components.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon {

void ManagerScript::DescribeFields(FieldVisitor& fields) {
  DescribeSavedFields(fields);
  EnumField(fields, "SelectMenu", SelectMenu, FieldKind::State);
  EnumField(fields, "ThrowState", ThrowState, FieldKind::State);
  EnumField(fields, "ThrowType", ThrowType, FieldKind::State);
  fields.Vector3("ThrowPos3d", ThrowPos3d, FieldKind::State);
  fields.Bool("save_check_flag", save_check_flag, FieldKind::State);
  fields.Bool("_isground", _isground, FieldKind::State);

  ReferenceField(fields, "dolphin", dolphin);
  ReferenceField(fields, "MainCamera", MainCamera);
  ReferenceField(fields, "PointObj", PointObj);
  ReferenceField(fields, "PointIconObj", PointIconObj);
  ReferenceListField(fields, "MoveHeartObj", MoveHeartObj);
  ReferenceField(fields, "Banner", Banner);
  ReferenceField(fields, "canvas", canvas);
  ReferenceField(fields, "ThrowPointObj", ThrowPointObj);
  StringListField(fields, "ThrowPointSprite", ThrowPointSprite);
  ReferenceField(fields, "ToyParent", ToyParent);
  ReferenceField(fields, "ButtonSelect", ButtonSelect);
  ReferenceField(fields, "ButtonToySub", ButtonToySub);
  ReferenceField(fields, "Point", Point);
  ReferenceField(fields, "Tutorial", Tutorial);
  ReferenceField(fields, "FoodChargeAd", FoodChargeAd);
  ReferenceField(fields, "audiosource", audiosource);
  fields.String("se_throw", se_throw, FieldKind::Setting);
  fields.String("se_gulp", se_gulp, FieldKind::Setting);
  fields.String("se_button", se_button, FieldKind::Setting);
  ReferenceField(fields, "BackgroundSound", BackgroundSound);
  ReferenceField(fields, "SaveNoticeObj", SaveNoticeObj);
  ReferenceField(fields, "SettingObj", SettingObj);
  ReferenceField(fields, "SoundButtonOn", SoundButtonOn);
  ReferenceField(fields, "SoundButtonOff", SoundButtonOff);
  ReferenceField(fields, "LangButtonEn", LangButtonEn);
  ReferenceField(fields, "LangButtonJa", LangButtonJa);
  StringListField(fields, "ButtonSettingL", ButtonSettingL);
  StringListField(fields, "ButtonSettingR", ButtonSettingR);
  fields.String("MoreAppsUrl", MoreAppsUrl, FieldKind::Setting);
  ReferenceField(fields, "MoreAppsOpening", MoreAppsOpening);
}

void RegisterGameCoreComponents(ComponentRegistry& registry) {
  registry.Register<ManagerScript>()
      .Clones("Fish")
      .Clones("Ball")
      .Clones("Swim_ring")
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
      .Operation("PushSoundButton", &ManagerScript::PushSoundButton)
      .Operation("AdvanceTutorial", &ManagerScript::AdvanceTutorial)
      .Operation("CloseTutorial", &ManagerScript::CloseTutorial)
      .Operation("PushSettingButton", &ManagerScript::PushSettingButton)
      .Operation("PushSettingCloseButton", &ManagerScript::PushSettingCloseButton)
      .Operation("PushLanguageButton", &ManagerScript::PushLanguageButton)
      .Operation("ButtonMoreAppsPush", &ManagerScript::ButtonMoreAppsPush)
      .Operation("ButtonSE", &ManagerScript::ButtonSE);
}

}  // namespace lagoon
