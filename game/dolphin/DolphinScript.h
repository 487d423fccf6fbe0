// DolphinScript: the dolphin's action state. The manager asks it what the dolphin is doing
// and re-runs its entrance after a long absence.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace lagoon {

class DolphinScript : public Component {
  LAGOON_COMPONENT(DolphinScript)

 public:
  enum class ACTION_TYPE : int32_t {
    IDLE = 0,
    TOUCH_STROKE = 1,
    SWIM_TYPE0 = 2,
    SWIM_TYPE1 = 3,
    ROTATE_TYPE0 = 4,
    JUMP_TYPE0 = 5,
    SWIM_TYPE2 = 6,
    JUMP_TYPE1 = 7,
    EAT = 8,
    TOY = 9,
    START = 10,
  };

  void DescribeFields(FieldVisitor& fields) override;
  void Start() override;

  ACTION_TYPE GetDolphinState() const { return dolphin_state; }
  // Sets the dolphin up for its entrance; it is at rest (IDLE) when this returns.
  void DolphinInit();

  ACTION_TYPE dolphin_state = ACTION_TYPE::IDLE;
};

}  // namespace lagoon
