// ButtonHandScript: the hand command and the hand cursor.
#include "game/ui/ButtonHandScript.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ManagerScript.h"

namespace lagoon {

namespace {
// Choosing the hand goes through the manager's menu click and then clears the throw type, so no
// toy or fish stays selected. The cursor is handled apart from that: one operation shows or hides
// it, another moves it to the current pointer, and neither does the other's work.
constexpr int32_t kHighlightSize = 256;
}

void ButtonHandScript::DescribeFields(FieldVisitor& fields) {
  ReferenceField(fields, "ms", ms);
  ReferenceField(fields, "ButtonHand", ButtonHand);
  ReferenceField(fields, "HandObj", HandObj);
  ReferenceField(fields, "canvas", canvas);
}

void ButtonHandScript::RegisterType(ComponentRegistry& registry) {
  registry.Register<ButtonHandScript>()
      .Operation("ClickButtonHand", &ButtonHandScript::ClickButtonHand)
      .Operation("DolphinStrokeHand", &ButtonHandScript::DolphinStrokeHand)
      .Operation("HandObjView", &ButtonHandScript::HandObjView);
}

void ButtonHandScript::ClickButtonHand() {
  ms->ClickMenuButton(ManagerScript::SELECT_MENU::HAND, ButtonHand->Position(), kHighlightSize);
  ms->ThrowType = ManagerScript::THROW_TYPE::NON;  // nothing is thrown; the marker keeps its sprite
}

void ButtonHandScript::DolphinStrokeHand() {
  const Vec3 pointer = ms->GetTouchPosition();
  const auto* canvas_rect = canvas->Owner().GetComponent<RectTransform>();
  // The pointer is in screen coordinates and is converted against the canvas's own rect before it
  // becomes an anchored position. Both HandObj and the canvas's owner need a RectTransform.
  HandObj->GetComponent<RectTransform>()->SetAnchoredPosition(
      ScreenToCanvasLocal(*canvas_rect, Vec2(pointer.x, pointer.y)));
}

void ButtonHandScript::HandObjView(bool flag) { HandObj->SetActive(flag); }

}  // namespace lagoon
