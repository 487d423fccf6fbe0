// The manager's start-up, frame step, food meter and lifecycle (its save is ManagerSaveData.cpp).
#include "game/core/ManagerScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/audio/audio.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/AdBanner.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"

namespace lagoon {

namespace {

constexpr double kReturnCheckSeconds = 10 * 60;    // away longer than this: the dolphin arrives anew
// Matches the refill while the game runs: 1 / AddFoodMeter is 1000 ticks, at 0.6 s each 600 s.
// Change it together with the tick constants, or time away and time in play will refill at
// different rates.
constexpr double kFullRefillSeconds = 600.0;        // an empty meter refills in ten minutes offline
constexpr size_t kHeartCount = 5;
// Same count and order as SettingLook in the settings code, which indexes the sprite lists by it.
constexpr size_t kSettingLooks = 3;  // chosen, pressed, not chosen

}  // namespace

// ThrowPointSprite has one slot each for FISH, BALL and SWIM_RING, and its length also bounds what
// ChangeThrowType accepts. DressSettingButton leaves a button untouched if its list holds fewer
// than three looks.
ManagerScript::ManagerScript()
    : MoveHeartObj(kHeartCount), ThrowPointSprite(3), ButtonSettingL(kSettingLooks), ButtonSettingR(kSettingLooks) {}

// [Start-up and frame] -----------------------------------------------------------------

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

void ManagerScript::RegisterType(ComponentRegistry& registry) {
  // The clone names are the template names CloneBelowCamera is given when a fish or toy is thrown,
  // so a renamed template has to change in both places.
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

void ManagerScript::Start() {
  const char* java_home = std::getenv("JAVA_HOME");
  GetScene().GetLog().Write(std::string("JAVA_HOME=") + (java_home != nullptr ? java_home : ""));

  // Loading comes before the steps that use its results: the point text, the button looks, the
  // music's mute, the language and the launch count, which adds 1 to the total.
  DataLoad();
  ShowFriendPoint();
  save_check_flag = true;

  // The hearts wait hidden at the point icon. An empty slot is skipped, so the scene may supply
  // fewer than five.
  for (const Handle<GameObject>& heart : MoveHeartObj) {
    if (!heart) continue;
    heart->SetPosition(PointIconObj->Position());
    heart->SetActive(false);
  }

  ThrowPos3d = Vec3(0.0f);
  ThrowType = THROW_TYPE::NON;
  SelectMenu = SELECT_MENU::NON;
  // SELECT lets ThrowPoint react to a press; in IDLE both it and ObjThrow return at once. With
  // SelectMenu at NON, a press still does nothing until FOOD or TOY is chosen.
  ThrowState = THROW_STATE::SELECT;

  // The .0 keeps the division in floating point: 600 / 1000.0 is 0.6 s, where integer division
  // would give 0. AddTo ties the timer to this component, because the callback holds its bare
  // pointer.
  GetScene()
      .Timers()
      .Interval(AddFoodMeterMilliseconds / 1000.0, [this](int64_t) { RefillFoodMeter(); })
      .AddTo(*this);

  // The ads service may be absent. The banner is asked to show without waiting for the
  // initialisation callback, which does nothing.
  if (AdsSdk* ads = GetScene().GetServices().ads) ads->Initialize([] {});
  Banner->Show();
  SoundButtonUpdate();
  LanguageButtonUpdate();
  SetTotalAppLaunch(1);
}

void ManagerScript::Update() {
  // During TOY the camera keeps its last aim; in the other states it turns to the dolphin on each
  // update.
  if (dolphin->GetDolphinState() == DolphinScript::ACTION_TYPE::TOY) return;
  MainCamera->LookAt(dolphin->Owner().Position(), Vec3(0, 1, 0));
}

// Only the text is capped: 123456 points read 99999 while friend_point keeps the full number.
// ShowPointText applies no cap of its own.
void ManagerScript::ShowFriendPoint() { ShowPointText(std::min<int64_t>(friend_point, kPointTextCap)); }

void ManagerScript::ShowPointText(int64_t value) { PointObj->text = std::to_string(value); }

// [Food meter] -------------------------------------------------------------------------

void ManagerScript::RefillFoodMeter() {
  // One fish costs 0.1, which is 100 ticks or about a minute of refill.
  FoodMeter.SetValue(FoodMeter.Value() + AddFoodMeter);
  // A nearly full meter can step past the top: 0.9995 plus a tick is 1.0005, brought back to 1.
  if (FoodMeter.Value() > 1.0f) FoodMeter.SetValue(1.0f);
}

// A meter outside [0, 1] could never refill back into range or throw again, so every value
// that reaches it from outside is brought within.
float ManagerScript::FoodMeterInRange(float value) { return std::clamp(value, 0.0f, 1.0f); }

void ManagerScript::SetFoodMeter(float value) {
  // Comparisons with NaN are false, so clamping would not catch it. Every later refill would stay
  // NaN, and the "at or below UseFoodMeter" test would never stop a throw.
  if (std::isnan(value)) return;  // not a level at all: keep the one there is
  FoodMeter.SetValue(FoodMeterInRange(value));
}

void ManagerScript::ReturnSleep(double away_seconds) {
  if (away_seconds < 0.0) return;  // the device clock went back
  // The share of a full refill earned while away: 150 s gives 0.25, so a meter at 0.5 rises to
  // 0.75.
  const float quotient = static_cast<float>(away_seconds) / static_cast<float>(kFullRefillSeconds);
  if (quotient > 1.0f) {
    FoodMeter.SetValue(1.0f);
    return;
  }
  // A part refill can still overshoot: 0.5 plus 400 s (about 0.67) is 1.17, cut to 1 on the next
  // line.
  FoodMeter.SetValue(FoodMeter.Value() + quotient);
  if (FoodMeter.Value() > 1.0f) FoodMeter.SetValue(1.0f);
}

// The same offer that ThrowPoint and ObjThrow open when the meter is too low for a fish.
void ManagerScript::ViewAdFoodMeterWindow() { FoodChargeAd->ReadyAd(); }

// [Lifecycle] --------------------------------------------------------------------------

void ManagerScript::OnApplicationPause(bool /*paused*/) { DataSave(); }  // both ways save

// Saves directly, because ChangeBackgroundStatus would skip the save if the game were already in
// the background.
void ManagerScript::OnApplicationQuit() { DataSave(); }

void ManagerScript::OnApplicationFocus(bool focused) { ChangeBackgroundStatus(!focused); }

void ManagerScript::ChangeBackgroundStatus(bool isBackground) {
  // Acts only on a change, so a repeated focus report neither saves again nor restarts the
  // dolphin. _isground starts false, so gaining focus at launch does nothing here.
  if (isBackground == _isground) return;
  if (isBackground) {
    DataSave();
  } else {
    GetScene().GetLog().Write("アプリがバックグラウンドから復帰");
    // Without a usable time the optional is empty and the dolphin stays as it was. The test is
    // strict: exactly 600 s away does not bring a new arrival.
    const std::optional<double> away = SecondsSinceSave();
    if (away && *away > kReturnCheckSeconds) {
      dolphin->DolphinInit();
    }
  }
  _isground = isBackground;
}

}  // namespace lagoon
