// CommandScript: switches the command menu's buttons on and off as a group.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace lagoon {

class CommandScript : public Component {
  LAGOON_COMPONENT(CommandScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  // On: every button by its own rule; off: every button non-interactable. `whistle_sub`
  // has no effect.
  void ButtonState(bool state, int32_t whistle_sub = 0);
  bool GetCommandState() const { return CommandState; }

  bool CommandState = true;
};

}  // namespace lagoon
