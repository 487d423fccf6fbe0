// ButtonSelectScript: the highlight behind the selected command.
#include "game/ui/ButtonSelectScript.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_system.h"

namespace lagoon {

void ButtonSelectScript::DescribeFields(FieldVisitor& fields) { ReferenceField(fields, "ButtonSelect", ButtonSelect); }

void ButtonSelectScript::OnEnable() {
  GameObject* highlight = ButtonSelect.Get();
  if (highlight == nullptr) return;  // enabled while the scene is still binding references
  TweenSystem& tweens = GetScene().Tweens();
  // 30 degrees every 2 s, forever: a steady 15 degrees a second about z.
  tweens.LocalRotate(*highlight, Vec3(0.0f, 0.0f, 30.0f), 2.0f, RotateMode::FullTurn)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  tweens.Scale(*highlight, Vec3(1.05f), 0.5f).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace lagoon
