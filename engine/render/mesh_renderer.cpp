// MeshRenderer and ParticleLook fields, and the pose maths shared with the vertex shader.
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

MeshPose BlendPose(const MeshPose& from, const MeshPose& to, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  MeshPose out;
  out.wave_amplitude = mix(from.wave_amplitude, to.wave_amplitude);
  out.wave_speed = mix(from.wave_speed, to.wave_speed);
  out.roll = mix(from.roll, to.roll);
  out.pitch = mix(from.pitch, to.pitch);
  out.bend = mix(from.bend, to.bend);
  out.mouth_open = mix(from.mouth_open, to.mouth_open);
  out.bob = mix(from.bob, to.bob);
  return out;
}

float SmoothingFactor(float rate, float delta_seconds) {
  if (!(rate > 0.0f) || !(delta_seconds > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-rate * delta_seconds);
}

// Keep in step with kDeformGlsl in gl/shader_sources.h.
Vec3 DeformPoint(const MeshPose& pose, Vec3 p, float z_back, float z_front, float phase) {
  const float length = std::max(z_front - z_back, 1e-4f);
  const float s = std::clamp((z_front - p.z) / length, 0.0f, 1.0f);  // 0 head .. 1 tail
  constexpr float kTwoPi = 6.28318530718f;
  p.y += pose.wave_amplitude * s * s * std::sin(kTwoPi * phase - 3.0f * s);
  // The lower jaw hinges down around a point a sixth of the length behind the tip.
  const float hinge_z = z_front - length / 6.0f;
  if (p.z > hinge_z && p.y < 0.0f) {
    const float angle = glm::radians(25.0f) * pose.mouth_open * std::clamp(-p.y / 0.05f, 0.0f, 1.0f);
    const float dz = p.z - hinge_z;
    p.z = hinge_z + dz * std::cos(angle) + p.y * std::sin(angle);
    p.y = p.y * std::cos(angle) - dz * std::sin(angle);
  }
  const float mid = 0.5f * (z_front + z_back);
  p.x += 0.5f * glm::radians(pose.bend) / length * (p.z - mid) * (p.z - mid);
  const float roll = glm::radians(pose.roll), pitch = glm::radians(pose.pitch);
  p = Vec3(p.x * std::cos(roll) - p.y * std::sin(roll), p.x * std::sin(roll) + p.y * std::cos(roll), p.z);
  p = Vec3(p.x, p.y * std::cos(pitch) + p.z * std::sin(pitch), p.z * std::cos(pitch) - p.y * std::sin(pitch));
  p.y += pose.bob;
  return p;
}

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
  fields.String("mesh", mesh, FieldKind::Setting);
  fields.String("material", material, FieldKind::Setting);
  fields.Vector3("color", color, FieldKind::Setting);
  fields.Float("alpha", alpha, FieldKind::Setting);
  fields.Float("wave_amplitude", pose.wave_amplitude, FieldKind::Setting);
  fields.Float("wave_speed", pose.wave_speed, FieldKind::Setting);
  fields.Float("roll", pose.roll, FieldKind::Setting);
  fields.Float("pitch", pose.pitch, FieldKind::Setting);
  fields.Float("bend", pose.bend, FieldKind::Setting);
  fields.Float("mouth_open", pose.mouth_open, FieldKind::Setting);
  fields.Float("bob", pose.bob, FieldKind::Setting);
  fields.Float("wave_phase", wave_phase, FieldKind::State);
}

void MeshRenderer::Update() {
  const auto delta = static_cast<float>(GetScene().Clock().Delta());
  wave_phase = std::fmod(wave_phase + pose.wave_speed * delta, 1.0f);
  if (!std::isfinite(wave_phase)) wave_phase = 0.0f;
  if (wave_phase < 0.0f) wave_phase += 1.0f;
}

MeshMaterial MeshRenderer::Material() const {
  if (material == "water") return MeshMaterial::Water;
  if (material == "unlit") return MeshMaterial::Unlit;
  return MeshMaterial::Lit;
}

void ParticleLook::DescribeFields(FieldVisitor& fields) {
  fields.String("shape", shape, FieldKind::Setting);
  fields.Vector3("color", color, FieldKind::Setting);
  fields.Float("size", size, FieldKind::Setting);
  fields.Float("rate", rate, FieldKind::Setting);
  fields.Float("lifetime", lifetime, FieldKind::Setting);
  fields.Float("speed", speed, FieldKind::Setting);
  fields.Float("spread", spread, FieldKind::Setting);
  fields.Float("gravity", gravity, FieldKind::Setting);
}

ParticleShape ParticleLook::Shape() const {
  if (shape == "ring") return ParticleShape::Ring;
  if (shape == "sparkle") return ParticleShape::Sparkle;
  if (shape == "heart") return ParticleShape::Heart;
  return ParticleShape::Spray;
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<ParticleLook>();
}

}  // namespace lagoon
