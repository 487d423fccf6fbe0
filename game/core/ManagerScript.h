// ManagerScript: the game's hub. Owns everything that outlives a play period (friend
// points, food meter, settings, collection and tutorial flags, play counters), loads and
// saves it, runs the start-up before every other component, refills the food meter and
// keeps the camera on the dolphin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/result.h"
#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/handle.h"
#include "engine/time/reactive_property.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

class AdBanner;
class AudioSource;
class Button;
class Canvas;
class ComponentRegistry;
class DolphinScript;
class FoodChargeAdScript;
class Input;
class PointManagerScript;
class PrefsStore;
class Text;
class TutorialScript;

class ManagerScript : public Component {
  LAGOON_COMPONENT(ManagerScript)

 public:
  enum class SELECT_MENU : int32_t { NON = -1, FOOD = 0, HAND = 1, TOY = 2, WHISTLE = 3, MAX = 4 };
  enum class THROW_STATE : int32_t { IDLE = 0, SELECT = 1, BEGIN = 2, END = 3 };
  enum class THROW_TYPE : int32_t { NON = -1, FISH = 0, BALL = 1, SWIM_RING = 2, MAX = 3 };
  enum class TouchInfo : int32_t { None = 99, Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

  static constexpr float UseFoodMeter = 0.1f;   // one fish; at or below it no fish may be thrown
  static constexpr float AddFoodMeter = 0.001f; // one refill tick
  static constexpr int AddFoodMeterMilliseconds = 600;
  static constexpr int kConditionsCount = 16;
  static constexpr int kTutorialCount = 4;
  static constexpr int32_t kPointTextCap = 99999;

  // Program-wide: survives a scene restart, like the process it lives in.
  static inline int32_t friend_point = 0;
  static inline Vec3 TouchPosition{0.0f};  // last touch position, screen pixels

  ManagerScript();
  int ExecutionOrder() const override { return -1000; }  // starts before everyone else
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

  // [Counters] the Set operations add, they never assign.
  void SetTotalFood(int32_t addcount) { Add(TotalFood, addcount); }
  void SetTotalTouch(int32_t addcount) { Add(TotalTouch, addcount); }
  void SetTotalBall(int32_t addcount) { Add(TotalBall, addcount); }
  void SetTotalSwimring(int32_t addcount) { Add(TotalSwimring, addcount); }
  void SetTotalWave(int32_t addcount) { Add(TotalWave, addcount); }
  void SetTotalWhistle0(int32_t addcount) { Add(TotalWhistle[0], addcount); }
  void SetTotalWhistle1(int32_t addcount) { Add(TotalWhistle[1], addcount); }
  void SetTotalWhistle2(int32_t addcount) { Add(TotalWhistle[2], addcount); }
  void SetTotalWhistle3(int32_t addcount) { Add(TotalWhistle[3], addcount); }
  void SetTotalWhistle4(int32_t addcount) { Add(TotalWhistle[4], addcount); }
  void SetTotalWhistle5(int32_t addcount) { Add(TotalWhistle[5], addcount); }
  void SetTotalAppLaunch(int32_t addcount) { Add(TotalAppLaunch, addcount); }
  void SetFoodRunout(int32_t addcount) { Add(FoodRunout, addcount); }
  int32_t GetTotalFood() const { return TotalFood; }
  int32_t GetTotalTouch() const { return TotalTouch; }
  int32_t GetTotalBall() const { return TotalBall; }
  int32_t GetTotalSwimring() const { return TotalSwimring; }
  int32_t GetTotalWave() const { return TotalWave; }
  int32_t GetTotalWhistle0() const { return TotalWhistle[0]; }
  int32_t GetTotalWhistle1() const { return TotalWhistle[1]; }
  int32_t GetTotalWhistle2() const { return TotalWhistle[2]; }
  int32_t GetTotalWhistle3() const { return TotalWhistle[3]; }
  int32_t GetTotalWhistle4() const { return TotalWhistle[4]; }
  int32_t GetTotalWhistle5() const { return TotalWhistle[5]; }
  int32_t GetTotalAppLaunch() const { return TotalAppLaunch; }
  int32_t GetFoodRunout() const { return FoodRunout; }

  // [Flags] ids 0 to 15 (conditions) and 0 to 3 (tutorial). Any other id is logged and
  // changes nothing; the getters then return false.
  Status SetConditionsFlag(int32_t id, bool flag);
  bool GetConditionsFlag(int32_t id) const;
  Status SetTutorialFlag(int32_t id, bool flag);
  bool GetTutorialFlag(int32_t id) const;

  // [Settings]
  int32_t GetSoundMuteFlag() const { return SoundMuteFlag; }
  int32_t GetSettingLang() const { return SettingLang; }

  // [Food meter]
  void SetFoodMeter(float value);                               // assigns, kept within [0, 1]
  static float FoodMeterInRange(float value);                   // clamped to [0, 1]
  void ReturnSleep(double away_seconds);                        // the refill for that long closed
  void ViewAdFoodMeterWindow();                                 // opens the refill offer

  // [Persistence]
  void DataSave();
  void ShowSaveNotice(bool failing);  // shows or hides SaveNoticeObj

  // [Menu and throwing]
  void ClickMenuButton(SELECT_MENU type, Vec3 pos, int32_t size);
  Status ChangeThrowType(THROW_TYPE type);  // NON to SWIM_RING; any other value is logged
  SELECT_MENU GetSelectMenu() const { return SelectMenu; }
  void ThrowPoint();  // a press on the play area, and each move of it
  void ObjThrow();    // its release
  // Touch queries; the platform decides between touch screen and mouse.
  TouchInfo GetTouch() const;
  Vec3 GetTouchPosition() const;
  Vec3 GetTouchWorldPosition(const GameObject& camera) const;
  Vec3 WorldtoUIPos(Vec3 w_pos) const;  // screen point -> canvas-local point, z = 0

  // [Friend points]
  void AddFriendPoint(Vec3 pos, int32_t point);

  // [Settings panel] The scene's controls call these.
  void PushSettingButton();           // shows the panel, re-applies the language
  void PushSettingCloseButton();      // hides it and saves
  void PushSoundButton(int32_t flag);     // 0 sound on, 1 off; any other value is ignored
  void PushLanguageButton(int32_t flag);  // 1 English, 0 Japanese; any other value is ignored
  void ButtonMoreAppsPush();          // the maker's other apps, in the system's browser
  void ButtonSE();                    // the click, unless sound is off
  // The more-apps address in the current language.
  std::string MoreAppsAddress() const;

  // [Tutorial] how the other parts and the scene's controls reach it; a step outside the
  // tutorial's is logged and refused.
  Status AdvanceTutorial(int32_t step);
  Status CloseTutorial(int32_t step);
  void SetTutorialSetPoint(Vec3 pointpos);

  // Public state other components read and change directly.
  ReactiveFloat FoodMeter{1.0f};
  SELECT_MENU SelectMenu = SELECT_MENU::NON;
  THROW_STATE ThrowState = THROW_STATE::IDLE;
  THROW_TYPE ThrowType = THROW_TYPE::NON;

  // Scene references.
  Handle<DolphinScript> dolphin;
  Handle<GameObject> MainCamera;
  Handle<Text> PointObj;
  Handle<GameObject> PointIconObj;
  std::vector<Handle<GameObject>> MoveHeartObj;
  Handle<AdBanner> Banner;
  Handle<Canvas> canvas;
  Handle<GameObject> ThrowPointObj;
  std::vector<std::string> ThrowPointSprite;
  Handle<GameObject> ToyParent;
  Handle<GameObject> ButtonSelect;
  Handle<GameObject> ButtonToySub;
  Handle<PointManagerScript> Point;
  Handle<TutorialScript> Tutorial;
  Handle<FoodChargeAdScript> FoodChargeAd;
  Handle<AudioSource> audiosource;
  std::string se_throw;
  std::string se_gulp;  // the fish swallowed, at the catch
  std::string se_button;
  Handle<AudioSource> BackgroundSound;
  Handle<GameObject> SaveNoticeObj;  // says progress cannot be saved, while saves fail
  Handle<GameObject> SettingObj;     // the settings panel
  Handle<Button> SoundButtonOn;
  Handle<Button> SoundButtonOff;
  Handle<Button> LangButtonEn;
  Handle<Button> LangButtonJa;
  // The first and the second button of each pair: chosen, pressed and not-chosen sprites.
  std::vector<std::string> ButtonSettingL;
  std::vector<std::string> ButtonSettingR;
  std::string MoreAppsUrl;  // the maker's site, https://; the page's path is added to it
  Handle<GameObject> MoreAppsOpening;  // says the page is opening, on the link, for a moment

 private:
  int32_t more_apps_pushes_ = 0;  // the note hides only after the latest push's moment
  friend struct ManagerTestAccess;  // tests place a throw target exactly, as no finger can

  // One value of the save: its preference key and the member that holds it. The flag arrays
  // are saved one key per entry, "<key>_<i>".
  struct SaveMarker {};  // "save" = 1: a save exists
  // "LastTime": the wall clock's local time at the save, for the offline refill, and beside it
  // "LastTimeUtcOffset", the zone's offset then in seconds, so that the time away is real time.
  struct SaveTime {};
  struct SavedValue {
    enum class FirstLaunch {
      Reset,           // 0, false; the food meter full
      Keep,            // as it is (friend points are program-wide)
      DeviceLanguage,  // Japanese on a Japanese device, English otherwise
    };
    std::string_view key;
    std::variant<SaveMarker, SaveTime, int32_t*, ReactiveFloat*, std::span<bool>> member;
    std::string_view field = {};  // its name in the field list when that is not the key
    FirstLaunch first_launch = FirstLaunch::Reset;
    FieldKind kind = FieldKind::State;
  };
  // The whole save, in the order it is written; it also gives the field list, the
  // first-launch defaults and the load.
  std::vector<SavedValue> SavedState();
  void DescribeSavedFields(FieldVisitor& fields);

  static void Add(int32_t& counter, int32_t addcount) {
    // Plain 32-bit wrap-around, without the undefined behaviour of signed overflow.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(addcount));
  }
  PrefsStore& Store() const;
  void DataLoad();
  void SetFirstLaunchDefaults();
  void RefillFoodMeter();
  void ChangeBackgroundStatus(bool isBackground);
  std::optional<LocalDateTime> StoredLastTime() const;
  LocalDateTime NowToTheSecond() const;
  std::optional<double> SecondsSinceSave() const;
  void SoundButtonUpdate();
  void LanguageButtonUpdate();
  // Dresses a settings button from its pair's three sprites as chosen or not.
  static void DressSettingButton(Button& button, const std::vector<std::string>& sprites, bool chosen);
  void ShowFriendPoint();
  void ShowPointText(int64_t value);
  void AddFriendPointViewUpdate(int32_t old_point, int32_t new_point);
  void FoodWaterHit(GameObject& obj);
  void ToyWaterHit(GameObject& obj);
  void ThrowFish(Vec3 target);
  void ThrowToy(Vec3 target);
  Vec3 MouthPosition() const;
  bool FishReachesMouth(Vec3 target) const;  // a fish thrown there is eaten
  void ShowReach(bool within);               // the marker's ring while a fish would be eaten
  GameObject* CloneBelowCamera(const char* template_name);
  const Input* PointerInput() const;
  Vec2 PointerPosition() const;
  void PlaySe(const std::string& clip);

  int32_t SoundMuteFlag = 0;
  int32_t SettingLang = 0;
  std::array<bool, kConditionsCount> ConditionsFlag{};
  std::array<bool, kTutorialCount> TutorialFlag{};
  int32_t TotalFood = 0;
  int32_t TotalTouch = 0;
  int32_t TotalBall = 0;
  int32_t TotalSwimring = 0;
  int32_t TotalWave = 0;
  std::array<int32_t, 6> TotalWhistle{};
  int32_t TotalAppLaunch = 0;
  int32_t FoodRunout = 0;
  Vec3 ThrowPos3d{0.0f};
  bool save_check_flag = false;
  bool _isground = false;
  Subscription disposer;             // the count-up that is running, if any
  std::vector<Tween> heart_flights_;  // per heart, its current flight
};

}  // namespace lagoon
