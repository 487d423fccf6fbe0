// MeshRenderer and ParticleLook behaviour: the wave's phase, material and shape names, and
// the easing factor for deformations.
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/scene/scene.h"

namespace lagoon {

// Turns frame time into an easing fraction and a wrapped wave phase, and maps material and shape
// names to enums with a fallback for unknown ones.
float SmoothingFactor(float rate, float delta_seconds) {
  // Written as negated comparisons so that NaN also gives 0.
  if (!(rate > 0.0f) || !(delta_seconds > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-rate * delta_seconds);
}

void MeshRenderer::Update() {
  const auto delta = static_cast<float>(GetScene().Clock().Delta());
  wave_phase = std::fmod(wave_phase + deform.wave_speed * delta, 1.0f);
  // A NaN would otherwise carry over into every later frame.
  if (!std::isfinite(wave_phase)) wave_phase = 0.0f;
  // fmod keeps the sign of its dividend, so a negative wave_speed can leave -0.2, which becomes
  // 0.8.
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
