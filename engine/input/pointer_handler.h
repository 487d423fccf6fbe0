// PointerHandler: lets a scene object (one with a collider, or a parent of it) react to
// presses: on_press when a press lands on it, on_held on each later frame while that press
// lasts, on_release when it ends.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_binding.h"
#include "engine/scene/fields.h"

namespace lagoon {

class PointerHandler : public Component {
  LAGOON_COMPONENT(PointerHandler)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Event("on_press", on_press, FieldKind::Setting);
    fields.Event("on_held", on_held, FieldKind::Setting);
    fields.Event("on_release", on_release, FieldKind::Setting);
  }

  EventBinding on_press;
  EventBinding on_held;
  EventBinding on_release;
};

}  // namespace lagoon
