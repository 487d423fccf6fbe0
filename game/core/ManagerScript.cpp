// The manager's start-up, frame step, food meter and persistence.
#include "game/core/ManagerScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/ads/ads_sdk.h"
#include "engine/audio/audio.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ads/AdBanner.h"
#include "game/dolphin/DolphinScript.h"
#include "game/ads/FoodChargeAdScript.h"
#include "game/ui/TutorialScript.h"
#include "game/water/PointManagerScript.h"
#include "game/util/EmberExtension.h"

namespace lagoon {

namespace {

constexpr double kReturnCheckSeconds = 10 * 60;    // away longer than this: the dolphin arrives anew
constexpr double kFullRefillSeconds = 600.0;        // an empty meter refills in ten minutes offline
constexpr size_t kHeartCount = 5;

std::string ConditionsKey(int i) { return "ConditionsFlag_" + std::to_string(i); }
std::string TutorialKey(int i) { return "TutorialFlag_" + std::to_string(i); }

}  // namespace

ManagerScript::ManagerScript() : MoveHeartObj(kHeartCount), ThrowPointSprite(3) {}

void ManagerScript::DescribeFields(FieldVisitor& fields) {
  fields.Int("friend_point", friend_point, FieldKind::State);
  float meter = FoodMeter.Value();
  fields.Float("FoodMeter", meter, FieldKind::Setting);  // the scene sets the initial value
  FoodMeter.SetValue(meter);
  fields.Int("SoundMuteFlag", SoundMuteFlag, FieldKind::State);
  fields.Int("SettingLang", SettingLang, FieldKind::State);
  fields.BoolArray("ConditionsFlag", ConditionsFlag, FieldKind::State);
  fields.BoolArray("TutorialFlag", TutorialFlag, FieldKind::State);
  fields.Int("TotalFood", TotalFood, FieldKind::State);
  fields.Int("TotalTouch", TotalTouch, FieldKind::State);
  fields.Int("TotalBall", TotalBall, FieldKind::State);
  fields.Int("TotalSwimring", TotalSwimring, FieldKind::State);
  fields.Int("TotalWave", TotalWave, FieldKind::State);
  for (size_t i = 0; i < TotalWhistle.size(); ++i) {
    fields.Int("TotalWhistle" + std::to_string(i), TotalWhistle[i], FieldKind::State);
  }
  fields.Int("TotalAppLaunch", TotalAppLaunch, FieldKind::State);
  fields.Int("FoodRunout", FoodRunout, FieldKind::State);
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
  fields.String("se_button", se_button, FieldKind::Setting);
  ReferenceField(fields, "BackgroundSound", BackgroundSound);
}

PrefsStore& ManagerScript::Store() const { return *GetScene().GetServices().prefs; }

// [Start-up and frame] -----------------------------------------------------------------

void ManagerScript::Start() {
  const char* java_home = std::getenv("JAVA_HOME");
  GetScene().GetLog().Write(std::string("JAVA_HOME=") + (java_home != nullptr ? java_home : ""));

  DataLoad();
  ShowFriendPoint();
  save_check_flag = true;

  for (const Handle<GameObject>& heart : MoveHeartObj) {
    if (!heart) continue;
    heart->SetPosition(PointIconObj->Position());
    heart->SetActive(false);
  }

  ThrowPos3d = Vec3(0.0f);
  ThrowType = THROW_TYPE::NON;
  SelectMenu = SELECT_MENU::NON;
  ThrowState = THROW_STATE::SELECT;

  GetScene()
      .Timers()
      .Interval(AddFoodMeterMilliseconds / 1000.0, [this](int64_t) { RefillFoodMeter(); })
      .AddTo(*this);

  if (AdsSdk* ads = GetScene().GetServices().ads) ads->Initialize([] {});
  Banner->Show();
  SoundButtonUpdate();
  LanguageButtonUpdate();
  SetTotalAppLaunch(1);
}

void ManagerScript::Update() {
  if (dolphin->GetDolphinState() == DolphinScript::ACTION_TYPE::TOY) return;
  MainCamera->LookAt(dolphin->Owner().Position(), Vec3(0, 1, 0));
}

void ManagerScript::ShowFriendPoint() { ShowPointText(std::min<int64_t>(friend_point, kPointTextCap)); }

void ManagerScript::ShowPointText(int64_t value) { PointObj->text = std::to_string(value); }

// The settings panel gives these their buttons; the music follows the mute setting now.
void ManagerScript::SoundButtonUpdate() {
  if (BackgroundSound) BackgroundSound->SetMute(SoundMuteFlag != 0);
}
void ManagerScript::LanguageButtonUpdate() {}

void ManagerScript::PushSoundButton(int32_t flag) {
  if (flag != 0 && flag != 1) return;
  SoundMuteFlag = flag;
  audiosource->PlayOneShot(se_button);  // the click is heard even when it mutes
  SoundButtonUpdate();
}

// [Food meter] -------------------------------------------------------------------------

void ManagerScript::RefillFoodMeter() {
  FoodMeter.SetValue(FoodMeter.Value() + AddFoodMeter);
  if (FoodMeter.Value() > 1.0f) FoodMeter.SetValue(1.0f);
}

void ManagerScript::SetFoodMeter(float value) {
  FoodMeter.SetValue(value);
  if (FoodMeter.Value() > 1.0f) FoodMeter.SetValue(1.0f);
}

void ManagerScript::ReturnSleep(LocalDateTime outtime, LocalDateTime intime) {
  if (outtime.seconds > intime.seconds) return;  // the device clock went back
  const float quotient = static_cast<float>(intime.seconds - outtime.seconds) / static_cast<float>(kFullRefillSeconds);
  if (quotient > 1.0f) {
    FoodMeter.SetValue(1.0f);
    return;
  }
  FoodMeter.SetValue(FoodMeter.Value() + quotient);
  if (FoodMeter.Value() > 1.0f) FoodMeter.SetValue(1.0f);
}

// The refill offer arrives with the rewarded ads.
void ManagerScript::ViewAdFoodMeterWindow() {}

// [Persistence] ------------------------------------------------------------------------

void ManagerScript::SetFirstLaunchDefaults() {
  const DeviceLanguage language = EmberExtension::LanguageFromCode(GetScene().GetServices().platform.language_code);
  SettingLang = language == DeviceLanguage::Japanese ? 0 : 1;
  FoodMeter.SetValue(1.0f);
  SoundMuteFlag = 0;
  ConditionsFlag.fill(false);
  TutorialFlag.fill(false);
  TotalFood = TotalTouch = TotalBall = TotalSwimring = TotalWave = 0;
  TotalWhistle.fill(0);
  TotalAppLaunch = 0;
  FoodRunout = 0;
}

// The stored time has no fraction of a second; measure from a "now" without one too.
LocalDateTime ManagerScript::NowToTheSecond() const {
  return LocalDateTime{static_cast<double>(GetScene().Wall().Now().WholeSeconds())};
}

std::optional<LocalDateTime> ManagerScript::StoredLastTime() const {
  const PrefsStore& store = Store();
  if (!store.HasKey("LastTime")) return std::nullopt;
  return LocalDateTime::Parse(store.GetString("LastTime"));
}

void ManagerScript::DataLoad() {
  PrefsStore& store = Store();
  if (!store.HasKey("save")) {
    SetFirstLaunchDefaults();
    return;
  }
  auto load_int = [&store](const char* key, int32_t& field) {
    if (store.HasKey(key)) field = store.GetInt(key);
  };
  load_int("FriendPoint", friend_point);
  if (store.HasKey("FoodMeter")) {
    // A meter that is not a number would fail every later comparison: keep the scene's value.
    const float stored = store.GetFloat("FoodMeter", std::nanf(""));
    if (std::isfinite(stored)) FoodMeter.SetValue(stored);
  }
  // Unreadable or missing: no offline refill rather than a guess.
  if (const std::optional<LocalDateTime> last = StoredLastTime()) ReturnSleep(*last, NowToTheSecond());
  load_int("SoundMuteFlag", SoundMuteFlag);
  load_int("SettingLang", SettingLang);
  for (int i = 0; i < kConditionsCount; ++i) {
    const std::string key = ConditionsKey(i);
    if (store.HasKey(key)) ConditionsFlag[static_cast<size_t>(i)] = store.GetInt(key) == 1;
  }
  for (int i = 0; i < kTutorialCount; ++i) {
    const std::string key = TutorialKey(i);
    if (store.HasKey(key)) TutorialFlag[static_cast<size_t>(i)] = store.GetInt(key) == 1;
  }
  load_int("TotalFood", TotalFood);
  load_int("TotalTouch", TotalTouch);
  load_int("TotalBall", TotalBall);
  load_int("TotalSwimring", TotalSwimring);
  load_int("TotalWave", TotalWave);
  for (size_t i = 0; i < TotalWhistle.size(); ++i) {
    load_int(("TotalWhistle" + std::to_string(i)).c_str(), TotalWhistle[i]);
  }
  load_int("TotalAppLaunch", TotalAppLaunch);
  load_int("FoodRunout", FoodRunout);
}

void ManagerScript::DataSave() {
  if (!save_check_flag) return;
  PrefsStore& store = Store();
  store.SetInt("save", 1);
  store.SetInt("FriendPoint", friend_point);
  store.SetFloat("FoodMeter", FoodMeter.Value());
  store.SetString("LastTime", GetScene().Wall().Now().ToText());
  store.SetInt("SettingLang", SettingLang);
  store.SetInt("SoundMuteFlag", SoundMuteFlag);
  for (int i = 0; i < kConditionsCount; ++i) store.SetInt(ConditionsKey(i), ConditionsFlag[static_cast<size_t>(i)] ? 1 : 0);
  for (int i = 0; i < kTutorialCount; ++i) store.SetInt(TutorialKey(i), TutorialFlag[static_cast<size_t>(i)] ? 1 : 0);
  store.SetInt("TotalFood", TotalFood);
  store.SetInt("TotalTouch", TotalTouch);
  store.SetInt("TotalBall", TotalBall);
  store.SetInt("TotalSwimring", TotalSwimring);
  store.SetInt("TotalWave", TotalWave);
  for (size_t i = 0; i < TotalWhistle.size(); ++i) store.SetInt("TotalWhistle" + std::to_string(i), TotalWhistle[i]);
  store.SetInt("TotalAppLaunch", TotalAppLaunch);
  store.SetInt("FoodRunout", FoodRunout);
  // A failed save is logged by the store and keeps the previous one; the next save retries.
  static_cast<void>(store.Save());
}

// [Lifecycle] --------------------------------------------------------------------------

void ManagerScript::OnApplicationPause(bool /*paused*/) { DataSave(); }  // both ways save

void ManagerScript::OnApplicationQuit() { DataSave(); }

void ManagerScript::OnApplicationFocus(bool focused) { ChangeBackgroundStatus(!focused); }

void ManagerScript::ChangeBackgroundStatus(bool isBackground) {
  if (isBackground == _isground) return;
  if (isBackground) {
    DataSave();
  } else {
    GetScene().GetLog().Write("アプリがバックグラウンドから復帰");
    const std::optional<LocalDateTime> last = StoredLastTime();
    if (last && NowToTheSecond().seconds - last->seconds > kReturnCheckSeconds) {
      dolphin->DolphinInit();
    }
  }
  _isground = isBackground;
}

}  // namespace lagoon
