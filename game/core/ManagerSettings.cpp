// The manager's settings panel: sound on or off, English or Japanese, the more-apps link,
// and the button pairs dressed to show what is chosen.
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/ManagerScript.h"
#include "game/localisation/LocalizeScript.h"

namespace lagoon {

namespace {

// The page of the maker's other apps; English readers get it in English.
constexpr std::string_view kMoreAppsPage = "app.php?g=59";
constexpr std::string_view kMoreAppsEnglish = "&lang=en";
// Long enough to read "Opening…" while the browser comes up in front.
constexpr double kMoreAppsOpeningSeconds = 1.5;

enum SettingLook : size_t { kChosen = 0, kPressed = 1, kNotChosen = 2 };

}  // namespace

void ManagerScript::PushSettingButton() {
  if (SettingObj) SettingObj->SetActive(true);
  LanguageButtonUpdate();
}

void ManagerScript::PushSettingCloseButton() {
  if (SettingObj) SettingObj->SetActive(false);
  DataSave();  // the choices made in the panel outlast a crash that follows
}

void ManagerScript::PushSoundButton(int32_t flag) {
  if (flag != 0 && flag != 1) return;
  SoundMuteFlag = flag;
  if (audiosource) audiosource->PlayOneShot(se_button);  // the click is heard even when it mutes
  SoundButtonUpdate();
}

void ManagerScript::PushLanguageButton(int32_t flag) {
  if (flag != 0 && flag != 1) return;
  SettingLang = flag;
  LanguageButtonUpdate();
}

void ManagerScript::ButtonSE() {
  if (SoundMuteFlag == 0 && audiosource) audiosource->PlayOneShot(se_button);
}

// Only the music is muted at its source; every effect checks SoundMuteFlag before it plays.
void ManagerScript::SoundButtonUpdate() {
  const bool muted = SoundMuteFlag != 0;
  if (SoundButtonOn) DressSettingButton(*SoundButtonOn, ButtonSettingL, !muted);
  if (SoundButtonOff) DressSettingButton(*SoundButtonOff, ButtonSettingR, muted);
  if (BackgroundSound) BackgroundSound->SetMute(muted);
}

// The setting counts English as 1, the localisation index as 0: the two run opposite ways.
void ManagerScript::LanguageButtonUpdate() {
  const bool english = SettingLang == 1;
  if (LangButtonEn) DressSettingButton(*LangButtonEn, ButtonSettingL, english);
  if (LangButtonJa) DressSettingButton(*LangButtonJa, ButtonSettingR, !english);
  LocalizeScript::SetLanguage(GetScene(), english ? LocalizeScript::kEnglish : LocalizeScript::kJapanese);
}

void ManagerScript::DressSettingButton(Button& button, const std::vector<std::string>& sprites, bool chosen) {
  if (sprites.size() <= kNotChosen) return;  // the scene gives each pair its three looks
  const std::string& look = sprites[chosen ? kChosen : kNotChosen];
  if (Image* image = button.TargetImage()) image->sprite = look;
  button.highlighted_sprite = look;
  button.pressed_sprite = sprites[kPressed];
  button.selected_sprite = sprites[kChosen];
  button.disabled_sprite = sprites[kNotChosen];
}

std::string ManagerScript::MoreAppsAddress() const {
  std::string address = MoreAppsUrl;
  if (!address.empty() && address.back() != '/') address.push_back('/');
  address += kMoreAppsPage;
  if (LocalizeScript::Language() != LocalizeScript::kJapanese) address += kMoreAppsEnglish;
  return address;
}

void ManagerScript::ButtonMoreAppsPush() {
  const std::string address = MoreAppsAddress();
  UrlOpener* urls = GetScene().GetServices().urls;
  if (urls == nullptr) {
    GetScene().GetLog().Write("More apps: no browser to open " + address);
    return;
  }
  if (Status opened = urls->Open(address); !opened) {
    GetScene().GetLog().Write("More apps: not opened: " + opened.Error());
    return;
  }
  if (!MoreAppsOpening) return;
  MoreAppsOpening->SetActive(true);
  const int32_t push = ++more_apps_pushes_;
  GetScene().System<Scheduler>().Timer(kMoreAppsOpeningSeconds, [this, push] {
    if (push == more_apps_pushes_ && MoreAppsOpening) MoreAppsOpening->SetActive(false);
  }).AddTo(*this);
}

}  // namespace lagoon
