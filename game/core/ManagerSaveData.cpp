// The manager's save: the one table of saved values, and the load, the save, the
// first-launch defaults and the field list that walk it; the flag accessors.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/core/ManagerScript.h"
#include "game/util/EmberExtension.h"
#include "game/util/IndexCheck.h"

namespace lagoon {

namespace {

constexpr std::string_view kSaveKey = "save";
constexpr std::string_view kLastTimeKey = "LastTime";
constexpr std::string_view kLastTimeOffsetKey = "LastTimeUtcOffset";
// No zone is a day or more from UTC: an offset beyond that was not written by the game.
constexpr int32_t kMaxUtcOffsetSeconds = 86400 - 1;

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
// Spelled out for compilers without deduction guides for aggregates (clang before 17).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

std::string FlagKey(std::string_view key, size_t i) { return std::string(key) + "_" + std::to_string(i); }

}  // namespace

std::vector<ManagerScript::SavedValue> ManagerScript::SavedState() {
  using F = SavedValue::FirstLaunch;
  return {
      {kSaveKey, SaveMarker{}},
      {"FriendPoint", &friend_point, "friend_point", F::Keep},
      {"FoodMeter", &FoodMeter, {}, F::Reset, FieldKind::Setting},  // the scene sets the initial value
      {kLastTimeKey, SaveTime{}},
      // Loaded and shown in this order; a save writes all keys in one transaction, so the
      // order it writes these two in is not seen anywhere.
      {"SoundMuteFlag", &SoundMuteFlag},
      {"SettingLang", &SettingLang, {}, F::DeviceLanguage},
      {"ConditionsFlag", std::span<bool>(ConditionsFlag)},
      {"TutorialFlag", std::span<bool>(TutorialFlag)},
      {"TotalFood", &TotalFood},
      {"TotalTouch", &TotalTouch},
      {"TotalBall", &TotalBall},
      {"TotalSwimring", &TotalSwimring},
      {"TotalWave", &TotalWave},
      {"TotalWhistle0", &TotalWhistle[0]},
      {"TotalWhistle1", &TotalWhistle[1]},
      {"TotalWhistle2", &TotalWhistle[2]},
      {"TotalWhistle3", &TotalWhistle[3]},
      {"TotalWhistle4", &TotalWhistle[4]},
      {"TotalWhistle5", &TotalWhistle[5]},
      {"TotalAppLaunch", &TotalAppLaunch},
      {"FoodRunout", &FoodRunout},
  };
}

void ManagerScript::DescribeSavedFields(FieldVisitor& fields) {
  for (const SavedValue& value : SavedState()) {
    const std::string_view name = value.field.empty() ? value.key : value.field;
    std::visit(Overloaded{
                   [](SaveMarker) {},
                   [](SaveTime) {},
                   [&](int32_t* number) { fields.Int(name, *number, value.kind); },
                   [&](ReactiveFloat* meter) {
                     float current = meter->Value();
                     fields.Float(name, current, value.kind);
                     meter->SetValue(FoodMeterInRange(current));
                   },
                   [&](std::span<bool> flags) { fields.BoolArray(name, flags, value.kind); },
               },
               value.member);
  }
}

PrefsStore& ManagerScript::Store() const { return *GetScene().GetServices().prefs; }

void ManagerScript::SetFirstLaunchDefaults() {
  const DeviceLanguage language = EmberExtension::DeviceLanguageOf(GetScene().GetServices().platform);
  for (const SavedValue& value : SavedState()) {
    std::visit(Overloaded{
                   [](SaveMarker) {},
                   [](SaveTime) {},
                   [&](int32_t* number) {
                     switch (value.first_launch) {
                       case SavedValue::FirstLaunch::Reset: *number = 0; break;
                       case SavedValue::FirstLaunch::Keep: break;
                       case SavedValue::FirstLaunch::DeviceLanguage:
                         *number = language == DeviceLanguage::Japanese ? 0 : 1;
                         break;
                     }
                   },
                   [](ReactiveFloat* meter) { meter->SetValue(1.0f); },
                   [](std::span<bool> flags) { std::fill(flags.begin(), flags.end(), false); },
               },
               value.member);
  }
}

// The stored time has no fraction of a second; measure from a "now" without one too.
LocalDateTime ManagerScript::NowToTheSecond() const {
  return LocalDateTime{static_cast<double>(GetScene().Wall().Now().WholeSeconds())};
}

std::optional<LocalDateTime> ManagerScript::StoredLastTime() const {
  const PrefsStore& store = Store();
  if (!store.HasKey(kLastTimeKey)) return std::nullopt;
  return LocalDateTime::Parse(store.GetString(kLastTimeKey));
}

// Local times jump where the clocks change, so the time away is measured in UTC, from the
// save's offset. A save from before the offset was kept has only its local time: measured as
// the difference of local times, as it always was. Unreadable or missing: none.
std::optional<double> ManagerScript::SecondsSinceSave() const {
  const std::optional<LocalDateTime> last = StoredLastTime();
  if (!last) return std::nullopt;
  const PrefsStore& store = Store();
  if (store.HasKey(kLastTimeOffsetKey)) {
    const int32_t offset = store.GetInt(kLastTimeOffsetKey, kMaxUtcOffsetSeconds + 1);
    if (offset >= -kMaxUtcOffsetSeconds && offset <= kMaxUtcOffsetSeconds) {
      const double saved_utc = last->seconds - static_cast<double>(offset);
      return static_cast<double>(GetScene().Wall().NowUtc().WholeSeconds()) - saved_utc;
    }
    GetScene().GetLog().Write(std::string(kLastTimeOffsetKey) +
                              " is not a whole number of seconds within a day of UTC; the time since the last "
                              "save is measured in local time");
  }
  return NowToTheSecond().seconds - last->seconds;
}

// A key missing from the save leaves its value as it is.
void ManagerScript::DataLoad() {
  PrefsStore& store = Store();
  ShowSaveNotice(store.InMemoryOnly());  // a store that could not be opened will not save yet
  if (!store.HasKey(kSaveKey)) {
    SetFirstLaunchDefaults();
    return;
  }
  for (const SavedValue& value : SavedState()) {
    std::visit(Overloaded{
                   [](SaveMarker) {},
                   [&](SaveTime) {
                     // After the meter, which it refills. Unreadable or missing: no refill
                     // rather than a guess.
                     if (const std::optional<double> away = SecondsSinceSave()) ReturnSleep(*away);
                   },
                   [&](int32_t* number) {
                     if (store.HasKey(value.key)) *number = store.GetInt(value.key);
                   },
                   [&](ReactiveFloat* meter) {
                     if (!store.HasKey(value.key)) return;
                     // A meter that is not a number would fail every later comparison: keep
                     // the scene's value.
                     const float stored = store.GetFloat(value.key, std::nanf(""));
                     if (std::isfinite(stored)) meter->SetValue(FoodMeterInRange(stored));
                   },
                   [&](std::span<bool> flags) {
                     for (size_t i = 0; i < flags.size(); ++i) {
                       const std::string key = FlagKey(value.key, i);
                       if (store.HasKey(key)) flags[i] = store.GetInt(key) == 1;
                     }
                   },
               },
               value.member);
  }
}

void ManagerScript::DataSave() {
  if (!save_check_flag) return;
  PrefsStore& store = Store();
  for (const SavedValue& value : SavedState()) {
    std::visit(Overloaded{
                   [&](SaveMarker) { store.SetInt(value.key, 1); },
                   [&](SaveTime) {
                     const UtcTime now = GetScene().Wall().NowUtc();
                     store.SetString(value.key, LocalFromUtc(now).ToText());
                     store.SetInt(kLastTimeOffsetKey, static_cast<int32_t>(LocalUtcOffset(now)));
                   },
                   [&](int32_t* number) { store.SetInt(value.key, *number); },
                   [&](ReactiveFloat* meter) { store.SetFloat(value.key, meter->Value()); },
                   [&](std::span<bool> flags) {
                     for (size_t i = 0; i < flags.size(); ++i) store.SetInt(FlagKey(value.key, i), flags[i] ? 1 : 0);
                   },
               },
               value.member);
  }
  // A failed save is logged by the store and keeps the previous one; the next save retries,
  // and the player is told meanwhile.
  ShowSaveNotice(!store.Save().Ok());
}

void ManagerScript::ShowSaveNotice(bool failing) {
  if (SaveNoticeObj) SaveNoticeObj->SetActive(failing);
}

// [Flags] ------------------------------------------------------------------------------

Status ManagerScript::SetConditionsFlag(int32_t id, bool flag) {
  if (Status ok = CheckIndex(*this, "SetConditionsFlag", id, 0, kConditionsCount - 1); !ok) return ok;
  ConditionsFlag[static_cast<size_t>(id)] = flag;
  return {};
}

bool ManagerScript::GetConditionsFlag(int32_t id) const {
  if (!CheckIndex(*this, "GetConditionsFlag", id, 0, kConditionsCount - 1)) return false;
  return ConditionsFlag[static_cast<size_t>(id)];
}

Status ManagerScript::SetTutorialFlag(int32_t id, bool flag) {
  if (Status ok = CheckIndex(*this, "SetTutorialFlag", id, 0, kTutorialCount - 1); !ok) return ok;
  TutorialFlag[static_cast<size_t>(id)] = flag;
  return {};
}

bool ManagerScript::GetTutorialFlag(int32_t id) const {
  if (!CheckIndex(*this, "GetTutorialFlag", id, 0, kTutorialCount - 1)) return false;
  return TutorialFlag[static_cast<size_t>(id)];
}

}  // namespace lagoon
