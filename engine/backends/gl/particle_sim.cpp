// Particle simulation: each particle's path is a closed-form function of its birth index.
#include "engine/backends/gl/particle_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/mesh_renderer.h"

namespace lagoon {

namespace {

// A fixed hash of the particle index to [0, 1): the same particle always flies the same way.
float Hash(uint32_t index, uint32_t salt) {
  uint32_t x = index * 0x9E3779B1u + salt * 0x85EBCA77u;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
  // can never give 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

}  // namespace

// Keeps no state between calls: the live particles are worked out afresh from `age`, written from
// the front of `out`, and their number returned.
size_t SimulateParticles(const ParticleLook& look, Vec3 origin, Vec3 up, float age, std::span<ParticleInstance> out) {
  // The negated comparisons also turn away NaN, and a positive rate and lifetime keep the
  // divisions below valid.
  if (out.empty() || !(age >= 0.0f) || !(look.rate > 0.0f) || !(look.lifetime > 0.0f)) return 0;
  const Vec3 axis = glm::length(up) > 1e-6f ? glm::normalize(up) : Vec3(0.0f, 1.0f, 0.0f);
  // Two directions across the axis.
  const Vec3 across = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0)))
                                              : glm::normalize(glm::cross(axis, Vec3(1, 0, 0)));
  // Axis and across are perpendicular unit vectors, so this one needs no normalising.
  const Vec3 across2 = glm::cross(axis, across);
  const ParticleShape shape = look.Shape();
  // Births happen at index / rate; the live ones were born within the last lifetime.
  const double newest = std::floor(static_cast<double>(age) * look.rate);
  const double oldest = std::max(0.0, std::ceil((static_cast<double>(age) - look.lifetime) * look.rate));
  // When the span is too small the oldest births are dropped. At rate 10, lifetime 2 and age 5,
  // births 30 to 50 are live; a span of 8 keeps 43 to 50.
  const double capped_oldest = std::max(oldest, newest - static_cast<double>(out.size()) + 1.0);
  size_t count = 0;
  for (double i = capped_oldest; i <= newest && count < out.size(); i += 1.0) {
    // Wrapped first, because converting a double beyond the range of uint32_t is undefined.
    const auto index = static_cast<uint32_t>(std::fmod(i, 4294967296.0));
    const float t = age - static_cast<float>(i / look.rate);  // this particle's own age
    const float life = std::clamp(t / look.lifetime, 0.0f, 1.0f);
    const float angle = Hash(index, 1) * 6.2831853f;
    const Vec3 radial = std::cos(angle) * across + std::sin(angle) * across2;
    const float jitter = 0.6f + 0.4f * Hash(index, 2);
    ParticleInstance& p = out[count];
    p.shape = static_cast<float>(shape);
    // Opacity falls slowly at first: 0.75 at half life, 0 at the end.
    p.color = Vec4(look.color, 1.0f - life * life);
    p.size = look.size;
    switch (shape) {
      case ParticleShape::Spray: {
        const Vec3 velocity = look.speed * jitter * (axis + radial * look.spread * Hash(index, 3));
        // Gravity pulls along world Y, whatever way the axis points.
        p.position = origin + velocity * t + Vec3(0.0f, -0.5f * look.gravity * t * t, 0.0f);
        p.size = look.size * (0.6f + 0.8f * life);
        break;
      }
      case ParticleShape::Ring: {
        p.position = origin + radial * (look.spread + look.speed * t) + axis * (0.05f * Hash(index, 4));
        p.size = look.size * (1.0f - 0.5f * life);
        break;
      }
      case ParticleShape::Sparkle: {
        p.position = origin + radial * (look.spread * Hash(index, 5)) + axis * (look.speed * t);
        // The flicker scales the fade by 0 to 1; the angle offsets its phase so that particles do
        // not blink together.
        p.color.w *= 0.5f + 0.5f * std::sin(t * 25.0f + angle);
        break;
      }
      case ParticleShape::Heart: {
        p.position = origin + radial * (look.spread * 0.5f * jitter) + axis * (look.speed * t) +
                     across * (0.1f * std::sin(t * 4.0f + angle));
        // Pops in from 0.3 of full size, reaching it at about 12% of its life.
        p.size = look.size * std::min(1.0f, life * 6.0f + 0.3f);
        break;
      }
    }
    ++count;
  }
  return count;
}

}  // namespace lagoon
