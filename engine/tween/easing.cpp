// The standard Penner easing curves, on normalised time.
#include "engine/tween/easing.h"

#include <cmath>

namespace lagoon {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 0.3f;
// The in-out elastic stretches its period by half, as the classic form does, so both halves
// show the same number of wiggles as the one-sided curves.
constexpr float kElasticInOutPeriod = kElasticPeriod * 1.5f;

// Multiplies n - 1 times, so the exponent has to be at least 1; anything lower still returns t
// itself.
float Power(float t, int n) {
  float r = t;
  for (int i = 1; i < n; ++i) r *= t;
  return r;
}

float InPower(float t, int n) { return Power(t, n); }
// The in-curve turned half a circle about (0.5, 0.5), so it starts fast and settles: t = 0.25 with
// n = 2 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - Power(1.0f - t, n); }
float InOutPower(float t, int n) {
  if (t < 0.5f) return 0.5f * Power(2.0f * t, n);
  return 1.0f - 0.5f * Power(2.0f - 2.0f * t, n);
}

// Four parabolas of equal steepness, each re-centred on its own lowest point by the subtraction
// from t. The added constants make neighbours meet at 1: at t = 1 / 2.75 the first gives 7.5625 /
// 7.5625 = 1, and the second gives 0.25 + 0.75 = 1. Changing one constant alone opens a jump.
float OutBounce(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// Amplitude 1: the phase shift is a quarter period.
float InElastic(float t, float period) {
  // The quarter-period shift puts the sine at -1 when t = 1, so the curve arrives at exactly 1
  // there in exact arithmetic.
  const float shift = period / 4.0f;
  const float u = t - 1.0f;
  return -std::exp2(10.0f * u) * std::sin((u - shift) * (2.0f * kPi) / period);
}

float OutElastic(float t, float period) {
  const float shift = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
}

}  // namespace

// Between the pinned ends the result may leave [0, 1]: the back and elastic curves overshoot, so
// callers must not assume a bounded value.
float Evaluate(Ease ease, float t) {
  // Pin the ends so a finished tween lands exactly on its end value, whatever the curve.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    // The formula tends to 2^-10, about 0.001, as t nears 0; only the pin above yields a true 0.
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    // The pins keep t strictly inside (0, 1), so the square root never sees a negative argument.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: {
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (1.0f - std::sqrt(1.0f - u * u));
      const float v = u - 2.0f;
      return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
    }
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic: {
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * InElastic(u, kElasticInOutPeriod);
      return 0.5f * OutElastic(u - 1.0f, kElasticInOutPeriod) + 0.5f;
    }
    // Negative early on, which is the pull back: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
    // -0.088.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * u * u * ((kBackInOutOvershoot + 1.0f) * u - kBackInOutOvershoot);
      // v runs from -1 up to 0, and both halves give 0.5 where they meet.
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((kBackInOutOvershoot + 1.0f) * v + kBackInOutOvershoot) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::Default:
      // Without a tween system to ask, the engine-wide default applies.
      return OutPower(t, 2);
  }
  // Reached only by a value outside the enumerators, such as a cast integer, which then eases
  // linearly.
  return t;
}

}  // namespace lagoon
