#include "game/ui/ButtonToyScript.h"

#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/ManagerScript.h"
#include "game/water/PointManagerScript.h"
#include "game/water/WaveScript.h"

namespace lagoon {

namespace {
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

void ButtonToyScript::ChangeThrowTypeForToy() {
  ms->ChangeThrowType(ToyType == 0 ? ManagerScript::THROW_TYPE::BALL : ManagerScript::THROW_TYPE::SWIM_RING);
}

void ButtonToyScript::ClickButtonToy() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::TOY, ButtonToy->Position(), kHighlightSize);
  ChangeThrowTypeForToy();
  if (!ButtonToySub->ActiveSelf()) {
    ButtonToySub->SetActive(true);
  } else {
    // A second click confirms the toy chosen last.
    ButtonToySub->SetActive(false);
    Point->SetPoint();
  }
}

void ButtonToyScript::ClickButtonToySub(int32_t type) {
  if (type != 0 && type != 1) return;  // two toys, two sprite sets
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
}

void ButtonToyScript::ClickButtonWave() {
  Wave->MoveWave(ms->GetSoundMuteFlag());
  ButtonToySub->SetActive(false);
  ms->SetTotalWave(1);
}

void ButtonToyScript::CloseToySub() {
  ButtonToySub->SetActive(false);
  Point->HidePoint();
}

}  // namespace lagoon
