// ButtonSelectScript: the selection highlight over the chosen command turns slowly and
// pulses while it is shown.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class ButtonSelectScript : public Component {
  LAGOON_COMPONENT(ButtonSelectScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void OnEnable() override;

  Handle<GameObject> ButtonSelect;
};

}  // namespace lagoon
