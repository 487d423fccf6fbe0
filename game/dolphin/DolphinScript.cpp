#include "game/dolphin/DolphinScript.h"

#include "engine/scene/fields.h"

namespace lagoon {

void DolphinScript::DescribeFields(FieldVisitor& fields) {
  EnumField(fields, "dolphin_state", dolphin_state, FieldKind::State);
}

void DolphinScript::Start() { DolphinInit(); }

void DolphinScript::DolphinInit() {
  // The opening swim and the collection reward join this entrance with their features; the
  // dolphin is at rest when the set-up returns, whatever it was doing.
  dolphin_state = ACTION_TYPE::IDLE;
}

}  // namespace lagoon
