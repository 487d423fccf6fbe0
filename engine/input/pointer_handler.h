// PointerHandler: lets a scene object (one with a collider, or a parent of it) react to
// presses: on_press when a press lands on it, on_held on each later frame while that press
// lasts, on_release when it ends.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_binding.h"

namespace lagoon {

class PointerHandler : public Component {
  LAGOON_COMPONENT(PointerHandler)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  EventBinding on_press;
  EventBinding on_held;
  EventBinding on_release;
};

}  // namespace lagoon
