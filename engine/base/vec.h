// Vector and quaternion types shared by every module (glm underneath).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lagoon {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), so that
// (pitch, yaw, roll) reads the way a level designer thinks of it.
Quat QuatFromEuler(Vec3 euler_degrees);

// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of QuatFromEuler.
Vec3 EulerFromQuat(Quat q);

}  // namespace lagoon
