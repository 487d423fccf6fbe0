// DolphinWaveRide: the dolphin rides the wave. As the crest goes under it the body rises with
// the water and rolls with its slope, then settles; drawn on top of the pose DolphinLook
// gives and of the transform the rules give, which both stay as they are.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace lagoon {

class WaveLook;

struct WaveRide {
  float rise = 0.0f;  // units up
  float roll = 0.0f;  // degrees about the body axis
};

// Eases `ride` towards the water's height and slope under the dolphin over `delta` seconds:
// quick to lift, slow to settle, so a crest that passes in a moment still shows a ride.
WaveRide FollowWave(WaveRide ride, float surface, float slope, float delta);

class DolphinWaveRide : public Component {
  LAGOON_COMPONENT(DolphinWaveRide)

 public:
  static constexpr float kLiftRate = 14.0f;    // per second
  static constexpr float kSettleRate = 2.2f;   // per second
  static constexpr float kRollPerSlope = 40.0f;  // degrees for a slope of one
  static constexpr float kMaxRoll = 24.0f;

  int ExecutionOrder() const override { return 1; }  // after the pose and the wave's look
  void DescribeFields(FieldVisitor& fields) override;
  void LateUpdate() override;

  Handle<WaveLook> wave;
  WaveRide ride;
};

}  // namespace lagoon
