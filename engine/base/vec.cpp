// Euler conversions for the Z-X-Y rotation order used everywhere in the engine.
#include "engine/base/vec.h"

#include <cmath>

namespace lagoon {

namespace {

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can hand back 360 for tiny negatives once rounded.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

Quat QuatFromEuler(Vec3 euler_degrees) {
  const Vec3 r = glm::radians(euler_degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 EulerFromQuat(Quat q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // With R = Ry * Rx * Rz: m[2][1] (column 2, row 1) = -sin(x).
  const float sin_x = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sin_x);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sin_x) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return Vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

}  // namespace lagoon
