// Seedable random numbers, so a run with the same seed plays the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace lagoon {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in [min, max).
  float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
  // Uniform in [min, max], both ends included.
  float RangeInclusive(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
  }
  // Uniform in [min, max), integers.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lagoon
