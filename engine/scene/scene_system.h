// SceneSystem: a service the scene owns and ticks once a frame, after Update and before
// LateUpdate (the timers, the tweens). The scene core knows its systems only through this
// interface, so their modules build on the scene and the scene includes none of them.
#pragma once

#include "engine/base/clock.h"

namespace lagoon {

// Where a system sits in the frame: slots tick in this order.
enum class SystemSlot { Timers, Tweens, Count };

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Runs this frame's work; `clock` has already moved to the frame's time.
  virtual void Tick(const GameClock& clock) = 0;
};

}  // namespace lagoon
