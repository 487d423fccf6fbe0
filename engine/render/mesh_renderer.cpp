// MeshRenderer and ParticleLook behaviour: the wave's phase, material and shape names, and
// the easing factor for deformations.
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"

namespace lagoon {

float SmoothingFactor(float rate, float delta_seconds) {
  // Written as negated comparisons so that NaN, which fails every comparison, also gives 0.
  if (!(rate > 0.0f) || !(delta_seconds > 0.0f)) return 0.0f;
  // Splitting a step changes nothing: rate 10 over 0.1 s gives 1 - exp(-1), about 0.63, and two
  // steps of 0.05 s cover 0.39, then 0.39 of the remaining 0.61, again about 0.63.
  return 1.0f - std::exp(-rate * delta_seconds);
}

void MeshRenderer::DescribeFields(FieldVisitor& fields) {
  fields.String("mesh", mesh, FieldKind::Setting);
  fields.String("material", material, FieldKind::Setting);
  fields.Vector3("color", color, FieldKind::Setting);
  fields.Float("alpha", alpha, FieldKind::Setting);
  // The members of `deform` are listed under flat names, so they share one set of names with the
  // renderer's own fields.
  fields.Float("wave_amplitude", deform.wave_amplitude, FieldKind::Setting);
  fields.Float("wave_speed", deform.wave_speed, FieldKind::Setting);
  fields.Float("roll", deform.roll, FieldKind::Setting);
  fields.Float("pitch", deform.pitch, FieldKind::Setting);
  fields.Float("bend", deform.bend, FieldKind::Setting);
  fields.Float("hinge_open", deform.hinge_open, FieldKind::Setting);
  fields.Float("bob", deform.bob, FieldKind::Setting);
  fields.Float("wave_phase", wave_phase, FieldKind::State);
  fields.Float("draw_scale", draw_scale, FieldKind::State);
  fields.Vector3("draw_offset", draw_offset, FieldKind::State);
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

void MeshRenderer::Update() {
  const auto delta = static_cast<float>(GetScene().Clock().Delta());
  // fmod keeps the sign of its input, so a negative speed can leave the phase below zero: 0.1 - 2
  // * 0.1 gives -0.1, which the last line of this method turns into 0.9.
  wave_phase = std::fmod(wave_phase + deform.wave_speed * delta, 1.0f);
  // Each update builds on the last phase, so a single NaN or infinity would otherwise stay in it
  // for good.
  if (!std::isfinite(wave_phase)) wave_phase = 0.0f;
  if (wave_phase < 0.0f) wave_phase += 1.0f;
}

MeshMaterial MeshRenderer::Material() const {
  if (material == "water") return MeshMaterial::Water;
  if (material == "unlit") return MeshMaterial::Unlit;
  return MeshMaterial::Lit;
}

ParticleShape ParticleLook::Shape() const {
  if (shape == "ring") return ParticleShape::Ring;
  if (shape == "sparkle") return ParticleShape::Sparkle;
  if (shape == "heart") return ParticleShape::Heart;
  return ParticleShape::Spray;
}

}  // namespace lagoon
