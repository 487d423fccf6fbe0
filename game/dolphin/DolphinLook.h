// DolphinLook: turns the dolphin's Animator flags into a body pose. Each frame it picks the
// pose the strongest flag asks for, eases towards it so that one action flows into the next
// instead of snapping, plays a trick's motion over it (DolphinTricks), and writes the result
// into the MeshRenderer's deformation.
#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "game/dolphin/DolphinPose.h"
#include "game/dolphin/DolphinTricks.h"

namespace lagoon {

class Animator;

// The pose a flag asks for, strongest first; idle when none is set.
struct DolphinPoseTarget {
  std::string_view flag;  // "" for idle
  DolphinPose pose;       // pose.bob is the bobbing amplitude
};
const DolphinPoseTarget& DolphinTargetFor(const Animator& animator);

// How far the jaw is open `since` seconds after a fish arrives in the mouth (negative while
// it is on its way): shut while it is far, opening as it comes near, wide open as it
// arrives, shut on it at once after.
float GulpOpening(double since);

class DolphinLook : public Component {
  LAGOON_COMPONENT(DolphinLook)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void LateUpdate() override;
  // A fish will be in the mouth at scene time `catch_time`: the jaw opens for it and shuts on
  // it, and stays shut for as long as the dolphin goes on eating.
  void CatchAt(double catch_time);
  // Where a point of the model at rest, in its own axes, is in the world as it is shown now.
  Vec3 ShownPoint(Vec3 model_point) const;
  // The middle of the mouth between palate and floor, `depth` units behind the rostrum's tip,
  // as it is shown now.
  Vec3 InsideMouth(float depth) const;

  float smoothing = 5.0f;  // per second: how quickly the pose follows a new flag

 private:
  DolphinPose eased_;      // bob here is the eased amplitude
  // The trick under way and how long its flag has been up; once it ends, its last offsets
  // ease away like any other change of pose.
  TrickMotion motion_ = nullptr;
  float motion_seconds_ = 0.0f;
  DolphinPose motion_pose_;
  float last_yaw_ = 0.0f;
  bool has_yaw_ = false;
  float bend_ = 0.0f;
  double catch_time_ = -1.0;  // the awaited or last fish's arrival; negative: none
  float WaterLevel();  // the sea's surface, looked up once
  float water_level_ = 0.0f;
  bool has_water_ = false;
};

}  // namespace lagoon
