// Particle simulation for the renderer: cosmetic, computed afresh each frame from how long
// a system has been playing, so the same time always gives the same picture.
#pragma once

#include <cstddef>
#include <span>

#include "engine/base/vec.h"

namespace lagoon {

class ParticleLook;

struct ParticleInstance {  // one billboard, as the particle shader reads it
  Vec3 position{0.0f};
  float size = 0.0f;
  Vec4 color{1.0f};
  float shape = 0.0f;      // ParticleShape as a number
};

// The most particles one system shows at a time.
inline constexpr size_t kMaxParticlesPerSystem = 96;

// Writes the live particles of a system that has played for `age` seconds from `origin`
// (its `up` axis is where sprays go) into `out`; returns how many.
size_t SimulateParticles(const ParticleLook& look, Vec3 origin, Vec3 up, float age, std::span<ParticleInstance> out);

}  // namespace lagoon
