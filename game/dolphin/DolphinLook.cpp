// DolphinLook: the dolphin's poses per Animator flag, and the easing between them.
#include "game/dolphin/DolphinLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

namespace {

// Poses the dolphin in code from its Animator flags. A table ordered by priority gives the target
// pose, and LateUpdate eases the kept pose towards it, adds spin, bend and bobbing to a copy, and
// hands that to the mesh. The eased pose, spin, bend and last yaw carry over between frames.
DolphinPose Pose(float amplitude, float speed, float roll, float pitch, float mouth, float bob) {
  DolphinPose pose;
  pose.tail_amplitude = amplitude;
  pose.tail_speed = speed;
  pose.roll = roll;
  pose.pitch = pitch;
  pose.mouth_open = mouth;
  pose.bob = bob;
  return pose;
}

// Works on a copy, so a table entry can add a lift while the others keep the default rise.
DolphinPose Rising(DolphinPose pose, float rise) {
  pose.rise = rise;
  return pose;
}

// Strongest first: a jump shows even while the swim flag is still up.
const std::array<DolphinPoseTarget, 11> kTargets = {{
    {"isHiJump", Pose(0.22f, 2.6f, 0.0f, 50.0f, 0.0f, 0.0f)},
    {"isJump", Pose(0.18f, 2.2f, 0.0f, 35.0f, 0.0f, 0.0f)},
    {"isRotate", Pose(0.12f, 1.6f, 0.0f, 0.0f, 0.0f, 0.0f), 540.0f},
    {"isTreadWater", Pose(0.16f, 1.6f, 0.0f, 62.0f, 0.2f, 0.08f)},
    // Head up, mouth wide, lifted to meet the fish coming in.
    {"isEating", Rising(Pose(0.06f, 0.8f, 0.0f, 16.0f, 1.0f, 0.03f), 0.12f)},
    {"isTouch", Pose(0.04f, 0.7f, 18.0f, 6.0f, 0.45f, 0.06f)},
    {"isReturnToy", Pose(0.12f, 1.3f, 0.0f, 10.0f, 0.6f, 0.0f)},
    {"isPassCollection", Pose(0.08f, 1.0f, 0.0f, 15.0f, 0.7f, 0.06f)},
    {"isSupineSwimming", Pose(0.1f, 1.0f, 180.0f, 0.0f, 0.0f, 0.0f)},
    {"isHighspeedSwimming", Pose(0.22f, 2.8f, 0.0f, -4.0f, 0.0f, 0.0f)},
    {"isSwimming", Pose(0.13f, 1.3f, 0.0f, 0.0f, 0.0f, 0.0f)},
}};
const DolphinPoseTarget kIdle{"", Pose(0.05f, 0.5f, 0.0f, 0.0f, 0.0f, 0.05f)};

}  // namespace

// The first raised flag wins, so the table's order is the priority: with isJump and isSwimming
// both up, the pitch is 35, not 0. The returned reference points into static data and outlives the
// call.
const DolphinPoseTarget& DolphinTargetFor(const Animator& animator) {
  for (const DolphinPoseTarget& target : kTargets) {
    if (animator.GetBool(target.flag)) return target;
  }
  return kIdle;
}

void DolphinLook::DescribeFields(FieldVisitor& fields) {
  fields.Float("smoothing", smoothing, FieldKind::Setting);
}

// Without a mesh nothing advances; without an Animator the dolphin simply idles.
void DolphinLook::LateUpdate() {
  auto* mesh = Owner().GetComponent<MeshRenderer>();
  const auto* animator = Owner().GetComponent<Animator>();
  if (mesh == nullptr) return;
  const auto delta = static_cast<float>(GetScene().Clock().Delta());
  const DolphinPoseTarget& target = animator != nullptr ? DolphinTargetFor(*animator) : kIdle;
  const float t = SmoothingFactor(smoothing, delta);
  eased_ = BlendPose(eased_, target.pose, t);

  // A spin keeps turning; once it ends the roll settles on the nearest whole turn.
  if (target.spin_speed != 0.0f) {
    // At 540 degrees per second, a frame of 1/60 s adds 9 degrees; fmod keeps the sum below one
    // turn.
    spin_ = std::fmod(spin_ + target.spin_speed * delta, 360.0f);
  } else {
    // A spin that stops at 270 runs on to 360, while one at 90 goes back to 0.
    const float settle = spin_ > 180.0f ? 360.0f : 0.0f;
    spin_ += (settle - spin_) * t;
    if (std::abs(settle - spin_) < 0.01f) spin_ = 0.0f;
  }

  // Turning bends the body into the curve.
  const float yaw = Owner().Euler().y;
  // The first frame has no earlier yaw to compare with, and a zero delta would divide by zero.
  if (has_yaw_ && delta > 0.0f) {
    float turn = yaw - last_yaw_;
    // Takes the short way round: from 350 to 10 the raw difference is -340, which becomes 20.
    turn -= 360.0f * std::round(turn / 360.0f);
    // A turn of 100 degrees per second asks for a bend of 12; the limit of 30 is reached at 250.
    const float target_bend = std::clamp(turn / delta * 0.12f, -30.0f, 30.0f);
    bend_ += (target_bend - bend_) * t;
  }
  last_yaw_ = yaw;
  has_yaw_ = true;

  // Spin and bobbing go into a copy, since writing them to eased_ would feed them into the next
  // frame's blend.
  DolphinPose pose = eased_;
  pose.roll = eased_.roll + spin_;
  pose.bend = bend_;
  // Reduced while still a double, so that a long running time does not cost the float its fine
  // steps.
  const auto time = static_cast<float>(std::fmod(GetScene().Clock().Time(), 1000.0));
  pose.bob = eased_.bob * std::sin(time * 2.0f);
  mesh->deform = ToMeshDeform(pose);
}

}  // namespace lagoon
