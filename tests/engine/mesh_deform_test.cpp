// The mesh deformation the vertex shader shares with DeformPoint, and the easing factor used
// to move from one deformation to the next.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh/mesh_deform.h"
#include "engine/render/mesh_renderer.h"

namespace lagoon {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MeshDeformTest, SmoothingIsFrameRateIndependentAndNeverOvershoots) {
  EXPECT_FLOAT_EQ(SmoothingFactor(5.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(0.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(-3.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(5.0f, -0.1f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothingFactor(std::nanf(""), 0.1f), 0.0f);
  // Two half steps cover what one whole step covers.
  const float half = SmoothingFactor(5.0f, 1.0f / 120.0f);
  EXPECT_NEAR(1.0f - (1.0f - half) * (1.0f - half), SmoothingFactor(5.0f, 1.0f / 60.0f), 1e-6f);
  EXPECT_LT(SmoothingFactor(5.0f, 100.0f), 1.0f + 1e-6f);
  EXPECT_GT(SmoothingFactor(5.0f, 100.0f), 0.999f);
}

TEST(MeshDeformTest, DeformationMovesTheMeshTheWayEachParameterSays) {
  constexpr float kBack = -1.2f, kFront = 1.2f;
  const Vec3 front(0.0f, 0.2f, kFront), back(0.0f, 0.0f, kBack), side(0.4f, 0.0f, 0.0f);
  const MeshDeform rest;
  ExpectNear(DeformPoint(rest, front, kBack, kFront, 0.3f), front);
  ExpectNear(DeformPoint(rest, back, kBack, kFront, 0.3f), back);

  MeshDeform wave;
  wave.wave_amplitude = 0.2f;
  ExpectNear(DeformPoint(wave, front, kBack, kFront, 0.3f), front);  // the front stays, the back swings
  EXPECT_NEAR(DeformPoint(wave, back, kBack, kFront, 0.25f).y, 0.2f * std::sin(1.5707963f - 3.0f), 1e-4f);
  EXPECT_NE(DeformPoint(wave, back, kBack, kFront, 0.25f).y, DeformPoint(wave, back, kBack, kFront, 0.5f).y);

  MeshDeform roll;
  roll.roll = 180.0f;  // upside down
  ExpectNear(DeformPoint(roll, Vec3(0.4f, 0.3f, 0.0f), kBack, kFront, 0.0f), Vec3(-0.4f, -0.3f, 0.0f));

  MeshDeform pitch;
  pitch.pitch = 90.0f;  // front up
  ExpectNear(DeformPoint(pitch, Vec3(0.0f, 0.0f, 1.0f), kBack, kFront, 0.0f), Vec3(0.0f, 1.0f, 0.0f));

  MeshDeform bend;
  bend.bend = 30.0f;  // both ends curve the same way, the middle stays
  ExpectNear(DeformPoint(bend, side, kBack, kFront, 0.0f), side);
  EXPECT_GT(DeformPoint(bend, front, kBack, kFront, 0.0f).x, 0.0f);
  EXPECT_GT(DeformPoint(bend, back, kBack, kFront, 0.0f).x, 0.0f);

  MeshDeform hinge;
  hinge.hinge_open = 1.0f;  // the lower front part turns down, the upper one stays
  const Vec3 lower(0.0f, -0.1f, 1.1f), upper(0.0f, 0.1f, 1.1f);
  EXPECT_LT(DeformPoint(hinge, lower, kBack, kFront, 0.0f).y, lower.y - 0.02f);
  ExpectNear(DeformPoint(hinge, upper, kBack, kFront, 0.0f), upper);

  MeshDeform bob;
  bob.bob = 0.25f;
  ExpectNear(DeformPoint(bob, side, kBack, kFront, 0.0f), side + Vec3(0.0f, 0.25f, 0.0f));
}

}  // namespace
}  // namespace lagoon
