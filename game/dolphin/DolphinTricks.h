// DolphinTricks: what the body does over the time of each whistle trick, on top of the pose
// its flag holds: a fast lap banks into the turn, the roll turns once about the body's length,
// the tail stand stands upright on the water, the leap and the high leap arc out of it. The
// rules move the dolphin's transform; these move only the drawn body.
#pragma once

#include <string_view>

#include "game/dolphin/DolphinPose.h"

namespace lagoon {

// What a trick's motion reads of the moment.
struct TrickMoment {
  float seconds = 0.0f;       // since the trick's flag went up
  float above_water = 0.0f;   // the transform's height over the sea's surface, in units
  float bend = 0.0f;          // the body's bend into the turn now, degrees (positive: turning to +x)
};

// Offsets added to the held pose (roll, pitch, rise, bend, tail); all zero at the start.
using TrickMotion = DolphinPose (*)(const TrickMoment& moment);

// The motion of the trick whose flag this is; nullptr for any other flag.
TrickMotion TrickMotionFor(std::string_view flag);

// Each field of `b` added to `a`'s.
DolphinPose AddPose(const DolphinPose& a, const DolphinPose& b);

}  // namespace lagoon
