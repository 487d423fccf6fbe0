// DolphinLook: the dolphin's poses per Animator flag, and the easing between them.
#include "game/dolphin/DolphinLook.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/mesh/mesh_deform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "game/dolphin/DolphinMesh.h"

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
    // Level: the leaps' climbs and dives are their motions.
    {"isHiJump", Pose(0.24f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f)},
    {"isJump", Pose(0.2f, 2.6f, 0.0f, 0.0f, 0.0f, 0.0f)},
    // Level and high in the water, beating hard: the rules turn it round on the spot.
    {"isRotate", Rising(Pose(0.2f, 2.6f, 0.0f, 10.0f, 0.0f, 0.0f), 0.05f)},
    // Up on its tail (DolphinTricks stands it upright).
    {"isTreadWater", Pose(0.14f, 2.2f, 0.0f, 0.0f, 0.2f, 0.0f)},
    // Head up, mouth wide, lifted to meet the fish coming in.
    {"isEating", Rising(Pose(0.06f, 0.8f, 0.0f, 16.0f, 1.0f, 0.03f), 0.12f)},
    {"isTouch", Pose(0.04f, 0.7f, 18.0f, 6.0f, 0.45f, 0.06f)},
    {"isReturnToy", Pose(0.12f, 1.3f, 0.0f, 10.0f, 0.6f, 0.0f)},
    {"isPassCollection", Pose(0.08f, 1.0f, 0.0f, 15.0f, 0.7f, 0.06f)},
    // The roll itself is its motion.
    {"isSupineSwimming", Pose(0.12f, 1.6f, 0.0f, 0.0f, 0.0f, 0.0f)},
    {"isHighspeedSwimming", Pose(0.26f, 4.0f, 0.0f, -4.0f, 0.0f, 0.0f)},
    {"isSwimming", Pose(0.13f, 1.3f, 0.0f, 0.0f, 0.0f, 0.0f)},
}};
constexpr float kDefaultWaterLevel = 2.3f;

const DolphinPoseTarget kIdle{"", Pose(0.05f, 0.5f, 0.0f, 0.0f, 0.0f, 0.05f)};

constexpr double kOpenFrom = 0.5;    // seconds before the fish arrives the jaw starts to open
constexpr double kWideFrom = 0.15;   // and from when it is wide open
constexpr double kShutSeconds = 0.12;

double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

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

float GulpOpening(double since) {
  if (since < 0.0) return static_cast<float>(Smooth(-kOpenFrom, -kWideFrom, since));
  return static_cast<float>(1.0 - Smooth(0.0, kShutSeconds, since));
}

void DolphinLook::CatchAt(double catch_time) { catch_time_ = catch_time; }

Vec3 DolphinLook::ShownPoint(Vec3 model_point) const {
  Vec3 shown = model_point;
  if (const auto* mesh = Owner().GetComponent<MeshRenderer>()) {
    const Vec2 span = DolphinSpan();
    shown = DeformPoint(mesh->deform, model_point, span.x, span.y, mesh->wave_phase);
  }
  return Vec3(Owner().LocalToWorld() * Vec4(shown, 1.0f));
}

Vec3 DolphinLook::InsideMouth(float depth) const {
  const float z = DolphinSpan().y - depth;
  // Just above and just below the parting line: the palate stays, the floor turns with the jaw.
  return 0.5f * (ShownPoint(Vec3(0.0f, 0.0f, z)) + ShownPoint(Vec3(0.0f, -0.02f, z)));
}

float DolphinLook::WaterLevel() {
  if (!has_water_) {
    // The sea the rules aim throws at; a scene without it keeps the usual surface.
    const GameObject* sea = GetScene().FindByName("WaterSurface");
    water_level_ = sea != nullptr ? sea->Position().y : kDefaultWaterLevel;
    has_water_ = true;
  }
  return water_level_;
}

void DolphinLook::DescribeFields(FieldVisitor& fields) {
  fields.Float("smoothing", smoothing, FieldKind::Setting);
}

void DolphinLook::LateUpdate() {
  auto* mesh = Owner().GetComponent<MeshRenderer>();
  const auto* animator = Owner().GetComponent<Animator>();
  if (mesh == nullptr) return;
  const auto delta = static_cast<float>(GetScene().Clock().Delta());
  const DolphinPoseTarget& target = animator != nullptr ? DolphinTargetFor(*animator) : kIdle;
  const float t = SmoothingFactor(smoothing, delta);
  eased_ = BlendPose(eased_, target.pose, t);

  // Turning bends the body into the curve.
  const float yaw = Owner().Euler().y;
  if (has_yaw_ && delta > 0.0f) {
    float turn = yaw - last_yaw_;
    turn -= 360.0f * std::round(turn / 360.0f);
    const float target_bend = std::clamp(turn / delta * 0.12f, -30.0f, 30.0f);
    bend_ += (target_bend - bend_) * t;
  }
  last_yaw_ = yaw;
  has_yaw_ = true;

  // A trick's motion starts when its flag goes up; a roll that ended a whole turn round eases
  // away from the nearest whole turn instead of unwinding.
  const TrickMotion motion = TrickMotionFor(target.flag);
  if (motion != motion_) {
    motion_ = motion;
    motion_seconds_ = 0.0f;
    motion_pose_.roll = std::remainder(motion_pose_.roll, 360.0f);
  } else {
    motion_seconds_ += delta;
  }
  if (motion_ != nullptr) {
    TrickMoment moment;
    moment.seconds = motion_seconds_;
    moment.above_water = Owner().Position().y - WaterLevel();
    moment.bend = bend_;
    motion_pose_ = motion_(moment);
  } else {
    motion_pose_ = BlendPose(motion_pose_, DolphinPose{}, t);
  }

  DolphinPose pose = AddPose(eased_, motion_pose_);
  pose.bend = bend_ + motion_pose_.bend;
  pose.tail_amplitude = std::max(pose.tail_amplitude, 0.0f);
  pose.tail_speed = std::max(pose.tail_speed, 0.0f);
  // A meal in progress: the jaw follows the fish rather than the pose.
  if (target.flag != "isEating") catch_time_ = -1.0;
  if (catch_time_ >= 0.0) pose.mouth_open = GulpOpening(GetScene().Clock().Time() - catch_time_);
  const auto time = static_cast<float>(std::fmod(GetScene().Clock().Time(), 1000.0));
  pose.bob = eased_.bob * std::sin(time * 2.0f) + motion_pose_.bob;
  mesh->deform = ToMeshDeform(pose);
}

}  // namespace lagoon
