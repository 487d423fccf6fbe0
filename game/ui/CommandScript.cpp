#include "game/ui/CommandScript.h"

#include "engine/scene/fields.h"

namespace lagoon {

void CommandScript::DescribeFields(FieldVisitor& fields) {
  fields.Bool("CommandState", CommandState, FieldKind::State);
}

void CommandScript::ButtonState(bool state, int32_t /*whistle_sub*/) { CommandState = state; }

}  // namespace lagoon
