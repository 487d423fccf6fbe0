// Easing curves: exact ends, shapes and the relations between the In, Out and InOut forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/easing.h"

namespace lagoon {
namespace {

// Samples Evaluate over a grid of times and checks each curve against properties it must have,
// rather than against stored tables. Every listed curve has to hit 0 and 1 exactly; after that
// come the shapes of single curves and the relations that tie the In, Out and InOut forms of a
// family together. A new curve has to be added to this list, and to the family table if it has
// three forms, or these loops will not cover it.
constexpr Ease kEveryEase[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,   Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce, Ease::Default,
};

// The three forms of one curve, grouped so the mirror and symmetry tests can derive one from
// another; the name labels failures and picks out exceptions.
struct Family {
  const char* name;
  Ease in;
  Ease out;
  Ease in_out;
};

constexpr Family kFamilies[] = {
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Returns steps + 1 values including both ends: Grid(4) gives 0, 0.25, 0.5, 0.75, 1. Dividing each
// index, instead of adding up a step, keeps rounding from building up and makes the last value
// exactly 1.
std::vector<float> Grid(int steps) {
  std::vector<float> ts;
  for (int i = 0; i <= steps; ++i) ts.push_back(static_cast<float>(i) / static_cast<float>(steps));
  return ts;
}

TEST(EasingEndpoints, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (Ease ease : kEveryEase) {
    SCOPED_TRACE(static_cast<int>(ease));
    // Exact equality is intended. A plain 1 - 2^(-10t), for instance, gives about 0.999 at t = 1,
    // which would leave an animated value just short of its target.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
  }
}

TEST(EasingShape, PolynomialInCurvesArePowersOfTime) {
  const struct {
    Ease ease;
    int power;
  } cases[] = {{Ease::Linear, 1}, {Ease::InQuad, 2}, {Ease::InCubic, 3}, {Ease::InQuart, 4}, {Ease::InQuint, 5}};
  for (const auto& c : cases) {
    for (float t : Grid(20)) {
      EXPECT_NEAR(Evaluate(c.ease, t), std::pow(t, static_cast<float>(c.power)), 1e-6f) << c.power << " at " << t;
    }
  }
}

TEST(EasingShape, MonotonicCurvesNeverGoBack) {
  // Elastic, Back and Bounce are left out because they swing past their ends or turn back on the
  // way.
  const Ease monotonic[] = {
      Ease::Linear,     Ease::InSine,    Ease::OutSine,   Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
      Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
      Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,  Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
      Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,   Ease::InOutCirc,
  };
  for (Ease ease : monotonic) {
    float previous = 0.0f;
    for (float t : Grid(1000)) {
      const float v = Evaluate(ease, t);
      EXPECT_GE(v, previous) << static_cast<int>(ease) << " at " << t;
      EXPECT_LE(v, 1.0f);
      previous = v;
    }
  }
}

TEST(EasingShape, OutIsInMirroredAndInOutIsPointSymmetric) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    for (float t : Grid(40)) {
      // For Quad at t = 0.25, In(0.75) = 0.5625, so Out(0.25) must be 0.4375. The tolerance allows
      // for float rounding on the two sides.
      EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 2e-5f) << "t=" << t;
      EXPECT_NEAR(Evaluate(f.in_out, t), 1.0f - Evaluate(f.in_out, 1.0f - t), 2e-5f) << "t=" << t;
    }
    // Follows from the symmetry: at the midpoint f = 1 - f, so f can only be 0.5.
    EXPECT_NEAR(Evaluate(f.in_out, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(EasingShape, InOutIsTheInCurveCompressedIntoTheFirstHalf) {
  // Elastic and Back use a stretched period / stronger overshoot in their InOut form.
  for (const Family& f : kFamilies) {
    // Turned into a std::string so that == compares the text; on const char* it would compare
    // addresses.
    const std::string name = f.name;
    if (name == "Elastic" || name == "Back") continue;
    for (float t : Grid(40)) {
      // The second half is skipped, as 2t would leave the 0 to 1 range there; the symmetry test
      // already covers it.
      if (t >= 0.5f) break;
      EXPECT_NEAR(Evaluate(f.in_out, t), 0.5f * Evaluate(f.in, 2.0f * t), 2e-5f) << name << " t=" << t;
    }
  }
}

TEST(EasingShape, BackOvershootsByTenPercent) {
  float highest = 0.0f;
  float lowest = 0.0f;
  // The fine grid is needed to sample close to the turning points, near t = 0.42 for InBack and
  // 0.58 for OutBack.
  for (float t : Grid(10000)) {
    highest = std::max(highest, Evaluate(Ease::OutBack, t));
    lowest = std::min(lowest, Evaluate(Ease::InBack, t));
  }
  // 1.70158 is the overshoot constant that makes the excursion exactly 10 %.
  EXPECT_NEAR(highest, 1.1f, 5e-4f);
  EXPECT_NEAR(lowest, -0.1f, 5e-4f);
  // InOut overshoots with s = 1.70158 * 1.525: at t = 0.25, 0.5 * 0.5^2 * ((s + 1) * 0.5 - s).
  EXPECT_NEAR(Evaluate(Ease::InOutBack, 0.25f), -0.0996818f, 1e-6f);
}

TEST(EasingShape, ElasticOscillatesAroundOneWithinADecayingEnvelope) {
  bool overshoots = false;
  for (float t : Grid(400)) {
    const float v = Evaluate(Ease::OutElastic, t);
    // The swing around 1 may be at most 2^(-10t), which is 0.5 at t = 0.1 and about 0.001 at the
    // end.
    EXPECT_LE(std::abs(v - 1.0f), std::exp2(-10.0f * t) + 1e-6f) << "t=" << t;
    overshoots = overshoots || v > 1.0f;
  }
  // Without this, a curve that rises to 1 and never passes it could also satisfy the envelope.
  EXPECT_TRUE(overshoots);
  // Period 0.3 with amplitude 1: the curve crosses 1 every half period from a quarter period on.
  for (float t : {0.075f, 0.225f, 0.375f, 0.525f}) EXPECT_NEAR(Evaluate(Ease::OutElastic, t), 1.0f, 1e-5f) << t;
}

TEST(EasingShape, BounceTouchesOneAtEachLandingAndStaysInRange) {
  for (float landing : {1.0f, 2.0f, 2.5f}) {
    // The landings are at about t = 0.364, 0.727 and 0.909, where one arc hands over to the next.
    EXPECT_NEAR(Evaluate(Ease::OutBounce, landing / 2.75f), 1.0f, 1e-5f) << landing;
  }
  for (float t : Grid(1000)) {
    const float v = Evaluate(Ease::OutBounce, t);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f + 1e-6f);
  }
  // The first, biggest arc is a plain parabola.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.2f), 7.5625f * 0.04f, 1e-6f);
}

TEST(EasingShape, DefaultWithoutASystemIsOutQuad) {
  // Exact equality, because Default must resolve to the very same curve and not merely a similar
  // one.
  for (float t : Grid(20)) EXPECT_EQ(Evaluate(Ease::Default, t), Evaluate(Ease::OutQuad, t));
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-7f);
}

}  // namespace
}  // namespace lagoon
