// ButtonToyScript: the toy command, its sub-menu and the toy choice.
#include "game/ui/ButtonToyScript.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/ManagerScript.h"
#include "game/util/IndexCheck.h"
#include "game/water/PointManagerScript.h"
#include "game/water/WaveScript.h"

namespace lagoon {

namespace {
// The toy button toggles a sub-menu; a choice there is stored in ToyType, passed to the manager as
// a throw type and shown in the button's sprites. ToyType outlives the menu, so a second press on
// the button confirms the last choice without a new one. The wave entry starts a wave and closes
// the menu, leaving ToyType and the throw type alone.
constexpr int32_t kHighlightSize = 256;
}

ButtonToyScript::ButtonToyScript() : ButtonToySprite0(2), ButtonToySprite1(2), ButtonToySprite2(2) {}

void ButtonToyScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonToy", ButtonToy);
  ReferenceField(fields, "ButtonToySub", ButtonToySub);
  ReferenceField(fields, "Wave", Wave);
  ReferenceField(fields, "Point", Point);
  StringListField(fields, "ButtonToySprite0", ButtonToySprite0);
  StringListField(fields, "ButtonToySprite1", ButtonToySprite1);
  StringListField(fields, "ButtonToySprite2", ButtonToySprite2);
  fields.Int("ToyType", ToyType, FieldKind::State);
}

void ButtonToyScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<ButtonToyScript>()
      .Operation("ClickButtonToy", &ButtonToyScript::ClickButtonToy)
      .Operation("ClickButtonToySub", &ButtonToyScript::ClickButtonToySub)
      .Operation("ClickButtonWave", &ButtonToyScript::ClickButtonWave)
      .Operation("CloseToySub", &ButtonToyScript::CloseToySub);
}

void ButtonToyScript::ChangeThrowTypeForToy() {
  // Both are in range, so this cannot fail.
  (void)ms->ChangeThrowType(ToyType == 0 ? ManagerScript::THROW_TYPE::BALL : ManagerScript::THROW_TYPE::SWIM_RING);
}

void ButtonToyScript::ClickButtonToy() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::TOY, ButtonToy->Position(), kHighlightSize);
  // Set on opening as well as on confirming, so the last toy is already the throw type while the
  // menu is still up.
  ChangeThrowTypeForToy();
  if (!ButtonToySub->ActiveSelf()) {
    ButtonToySub->SetActive(true);
  } else {
    // A second click confirms the toy chosen last.
    ButtonToySub->SetActive(false);
    Point->SetPoint();
  }
}

Status ButtonToyScript::ClickButtonToySub(int32_t type) {
  // Two toys, and the scene's sprite sets bound them too.
  const size_t toys = std::min({ButtonToySprite0.size(), ButtonToySprite1.size(), ButtonToySprite2.size(), size_t{2}});
  // The shortest sprite set gives the upper bound: sizes 2, 1 and 2 admit only type 0, and an
  // empty set gives -1 and admits none. The check comes before any change, so a refused type
  // leaves the toy, the sprites and the menu as they were.
  if (Status ok = CheckIndex(*this, "ClickButtonToySub", type, 0, static_cast<int64_t>(toys) - 1); !ok) return ok;
  ToyType = type;
  ChangeThrowTypeForToy();
  const auto index = static_cast<size_t>(ToyType);
  if (auto* image = ButtonToy->GetComponent<Image>()) image->sprite = ButtonToySprite0[index];
  if (auto* button = ButtonToy->GetComponent<Button>()) {
    button->highlighted_sprite = ButtonToySprite0[index];
    button->pressed_sprite = ButtonToySprite1[index];
    button->selected_sprite = ButtonToySprite0[index];
    button->disabled_sprite = ButtonToySprite2[index];
  }
  Point->SetPoint();
  ButtonToySub->SetActive(false);
  return {};
}

void ButtonToyScript::ClickButtonWave() {
  Wave->MoveWave(ms->GetSoundMuteFlag());
  ButtonToySub->SetActive(false);
  ms->SetTotalWave(1);
}

void ButtonToyScript::CloseToySub() {
  ButtonToySub->SetActive(false);
  // A second press on the toy button sets the point; closing this way, as the back key does, hides
  // it.
  Point->HidePoint();
}

}  // namespace lagoon
