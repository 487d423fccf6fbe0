// The mesh deformation on the CPU, step for step as the lit vertex shader does it.
#include "engine/mesh/mesh_deform.h"

#include <algorithm>
#include <cmath>

namespace lagoon {

// Keep in step with kMeshVertex in gl/shader_sources.h.
Vec3 DeformPoint(const MeshDeform& deform, Vec3 p, float z_back, float z_front, float phase) {
  const float length = std::max(z_front - z_back, 1e-4f);
  const float s = std::clamp((z_front - p.z) / length, 0.0f, 1.0f);  // 0 front .. 1 back
  constexpr float kTwoPi = 6.28318530718f;
  p.y += deform.wave_amplitude * s * s * std::sin(kTwoPi * phase - 3.0f * s);
  // The lower front part turns down around a hinge a sixth of the length behind the front,
  // fading in over the first kHingeFade units below y = 0: a model parted at y = 0 turns its
  // whole jaw, a closed one stretches there instead of tearing.
  const float hinge_z = z_front - length / 6.0f;
  if (p.z > hinge_z && p.y < 0.0f) {
    const float angle = glm::radians(25.0f) * deform.hinge_open * std::clamp(-p.y / kHingeFade, 0.0f, 1.0f);
    const float dz = p.z - hinge_z;
    p.z = hinge_z + dz * std::cos(angle) + p.y * std::sin(angle);
    p.y = p.y * std::cos(angle) - dz * std::sin(angle);
  }
  const float mid = 0.5f * (z_front + z_back);
  p.x += 0.5f * glm::radians(deform.bend) / length * (p.z - mid) * (p.z - mid);
  const float roll = glm::radians(deform.roll), pitch = glm::radians(deform.pitch);
  p = Vec3(p.x * std::cos(roll) - p.y * std::sin(roll), p.x * std::sin(roll) + p.y * std::cos(roll), p.z);
  p = Vec3(p.x, p.y * std::cos(pitch) + p.z * std::sin(pitch), p.z * std::cos(pitch) - p.y * std::sin(pitch));
  p.y += deform.bob;
  return p;
}

}  // namespace lagoon
