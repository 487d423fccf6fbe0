// PointManagerScript: the target ring on the water that toys are thrown through. What the
// throw needs of it is here: its state, its level timer, showing it again.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace lagoon {

class PointManagerScript : public Component {
  LAGOON_COMPONENT(PointManagerScript)

 public:
  void DescribeFields(FieldVisitor& fields) override;

  int32_t GetPointstate() const { return pointstate; }
  void SetPoint();        // shows the ring
  void HidePoint();       // hides it
  void ReduceLvTimer();   // a toy throw: the ring shrinks sooner (by 0.1, never below 0)
  void HideAvoidArea();   // the ring's keep-out marker goes while a toy flies

  int32_t pointstate = 0;  // 3: its toy is being brought back
  float LvTimer = 1.0f;
  bool shown = false;
};

}  // namespace lagoon
