// The input module's components (the targets of routed presses) and their field lists.
#include "engine/input/play_area.h"
#include "engine/input/pointer_handler.h"
#include "engine/register.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace lagoon {

// Registers the two components that can receive a press outside the UI, and lists the event
// bindings each one shows to a field visitor.
void RegisterInputComponents(ComponentRegistry& registry) {
  registry.Register<PointerHandler>();
  registry.Register<PlayArea>();
}

// All are Settings: the progress of a press is kept in PointerRouter, so the handler has no State
// to list.
void PointerHandler::DescribeFields(FieldVisitor& fields) {
  fields.Event("on_press", on_press, FieldKind::Setting);
  fields.Event("on_held", on_held, FieldKind::Setting);
  fields.Event("on_release", on_release, FieldKind::Setting);
}

void PlayArea::DescribeFields(FieldVisitor& fields) {
  fields.Event("on_press", on_press, FieldKind::Setting);
  fields.Event("on_move", on_move, FieldKind::Setting);
  fields.Event("on_release", on_release, FieldKind::Setting);
}

}  // namespace lagoon
