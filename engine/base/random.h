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
  float Range(float min, float max) { return Unit() * (max - min) + min; }
  // Uniform in [min, max], both ends included.
  float RangeInclusive(float min, float max) {
    if (max <= min) return min;
    const float above = std::nextafter(max, max + 1.0f);
    return Unit() * (above - min) + min;
  }
  // Uniform in [min, max), integers.
  int Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t count = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int>(static_cast<uint64_t>(min) + Below(count));
  }

 private:
  // The standard distributions' algorithms differ between C++ libraries, so a seed would
  // play differently in the browser (libc++) than on the desktop (libstdc++): these are
  // libstdc++'s, written out. A float in [0, 1) from one draw.
  float Unit() {
    const float unit = static_cast<float>(engine_()) / 18446744073709551616.0f;  // 2^64
    return unit >= 1.0f ? std::nextafter(1.0f, 0.0f) : unit;
  }
  // Uniform in [0, count), by multiplying up and keeping the high half (rejecting the few
  // draws that would favour some values).
  uint64_t Below(uint64_t count) {
    uint64_t low = 0;
    uint64_t high = MultiplyWide(engine_(), count, low);
    if (low < count) {
      const uint64_t threshold = (0 - count) % count;
      while (low < threshold) high = MultiplyWide(engine_(), count, low);
    }
    return high;
  }
  // a * b in 128 bits: the high half returned, the low half in `low`.
  static uint64_t MultiplyWide(uint64_t a, uint64_t b, uint64_t& low) {
    const uint64_t a_lo = a & 0xffffffffu, a_hi = a >> 32, b_lo = b & 0xffffffffu, b_hi = b >> 32;
    const uint64_t lo_lo = a_lo * b_lo, hi_lo = a_hi * b_lo, lo_hi = a_lo * b_hi, hi_hi = a_hi * b_hi;
    const uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xffffffffu) + lo_hi;
    low = (middle << 32) | (lo_lo & 0xffffffffu);
    return hi_hi + (hi_lo >> 32) + (middle >> 32);
  }

  std::mt19937_64 engine_;
};

}  // namespace lagoon
