// PlayArea: receives the presses that neither the UI nor a scene object took: on_press when
// the press begins, on_move on each frame it moves, on_release when it is lifted.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/event_binding.h"
#include "engine/scene/fields.h"

namespace lagoon {

class PlayArea : public Component {
  LAGOON_COMPONENT(PlayArea)

 public:
  void DescribeFields(FieldVisitor& fields) override {
    fields.Event("on_press", on_press, FieldKind::Setting);
    fields.Event("on_move", on_move, FieldKind::Setting);
    fields.Event("on_release", on_release, FieldKind::Setting);
  }

  EventBinding on_press;
  EventBinding on_move;
  EventBinding on_release;
};

}  // namespace lagoon
