// Physics ray casts: the nearest collider on the asked layers, the transform as it is now,
// and colliders that are inactive, disabled or gone.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

// Casts single rays through small scenes and checks which object, collider, point and distance
// come back. Each RayCase row builds the same three objects afresh, casts once and compares the
// result, with a null expected name standing for a miss. The remaining tests move, deactivate,
// disable or destroy objects between casts and then ask again. They mostly do so without a step in
// between, so a cast has to reflect the scene as it stands at that moment.
struct RayCase {
  const char* label;
  Vec3 origin;
  Vec3 direction;
  uint32_t mask;
  float max_distance;
  const char* expected;  // nullptr: no hit
  Vec3 point;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, HitsTheNearestColliderOnTheAskedLayers) {
  // Water at y = 0 on layer 8, a dolphin sphere above it on layer 0, a trigger box off to the side.
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  // The sphere spans y = 1 to 3, so a ray straight down from y = 10 meets it after 7 units, before
  // the water at y = 0.
  Sphere(Make("Dolphin", Vec3(0, 2, 0)), 1.0f);
  Box(Make("Gate", Vec3(3, 1, 0)), Vec3(1.0f), /*trigger=*/true);

  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool got = Cast(c.origin, c.direction, c.mask, hit, c.max_distance);
  // Stops the test on a mismatch, so an unexpected hit never goes on to compare a name with a null
  // pointer.
  ASSERT_EQ(got, c.expected != nullptr) << c.label;
  if (!got) {
    EXPECT_EQ(hit.object, nullptr);
    return;
  }
  ASSERT_NE(hit.object, nullptr);
  EXPECT_EQ(hit.object->Name(), c.expected);
  EXPECT_EQ(&hit.collider->Owner(), hit.object);
  EXPECT_NEAR(hit.point.x, c.point.x, 2e-3f);
  EXPECT_NEAR(hit.point.y, c.point.y, 2e-3f);
  EXPECT_NEAR(hit.point.z, c.point.z, 2e-3f);
  // Distance is in world units, not multiples of the direction. The slanted row's direction (1,
  // -2, 0.5) is not unit length and reaches the water at twice its length, yet the distance
  // expected is that of (2, -4, 1), about 4.58.
  EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 2e-3f);
}

// The plane reaches 5 units from its centre, so x = 5.5 misses it, and a 9.5 unit ray from y = 10
// stops at y = 0.5. A zero direction and a NaN origin must end as plain misses. Tests are named by
// index because the labels hold spaces and punctuation, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"water layer only passes the dolphin", Vec3(0, 10, 0), Vec3(0, -1, 0), kWaterMask,
                kInf, "WaterSurface", Vec3(0, 0, 0)},
        RayCase{"water layer, off centre, slanted", Vec3(1, 4, 2), Vec3(1, -2, 0.5f), kWaterMask,
                kInf, "WaterSurface", Vec3(3, 0, 3)},
        RayCase{"all layers: the nearest is the dolphin", Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, "Dolphin", Vec3(0, 3, 0)},
        RayCase{"another layer misses the water", Vec3(1, 10, 1), Vec3(0, -1, 0), 1u << 3,
                kInf, nullptr, Vec3(0)},
        RayCase{"the water is hit from the side it faces only", Vec3(1, -5, 1), Vec3(0, 1, 0), kWaterMask,
                kInf, nullptr, Vec3(0)},
        RayCase{"beyond the water's edge", Vec3(5.5f, 10, 0), Vec3(0, -1, 0), kWaterMask,
                kInf, nullptr, Vec3(0)},
        RayCase{"too short to reach", Vec3(1, 10, 1), Vec3(0, -1, 0), kWaterMask, 9.5f, nullptr, Vec3(0)},
        RayCase{"triggers are hit too", Vec3(3, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, "Gate", Vec3(3, 1.5f, 0)},
        RayCase{"no direction", Vec3(0, 10, 0), Vec3(0), PhysicsWorld::kAllLayers,
                kInf, nullptr, Vec3(0)},
        RayCase{"not a number", Vec3(0, kNaN, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers,
                kInf, nullptr, Vec3(0)}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(PhysicsTest, RaysFollowTheTransformAsItIsNow) {
  GameObject& parent = Make("Parent", Vec3(0.0f));
  // The plane hangs under a parent, so the move and the shrink below reach it only through the
  // inherited transform.
  GameObject& water = scene_.CreateObject("WaterSurface", &parent);
  Mesh(water, "Plane");
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(4, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));

  // Moved and shrunk by code, with no step in between.
  parent.SetPosition(Vec3(0, 2, 0));
  parent.SetLocalScale(Vec3(0.5f));
  // Half scale leaves the plane reaching only 2.5 units out: x = 4 now misses, while x = 2 still
  // hits, at the parent's new height of 2.
  EXPECT_FALSE(Cast(Vec3(4, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  ASSERT_TRUE(Cast(Vec3(2, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);

  // Turned on its side, the plane faces +X.
  water.SetLocalEuler(Vec3(0, 0, -90));
  // The turned plane stands at x = 0 and covers y from -0.5 to 4.5, so this ray at y = 2.5 meets
  // its face.
  ASSERT_TRUE(Cast(Vec3(10, 2.5f, 0.5f), Vec3(-1, 0, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedCollidersAreNotHit) {
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  GameObject& dolphin = Make("Dolphin", Vec3(0, 2, 0));
  SphereCollider& body = Sphere(dolphin, 1.0f);
  // Uses a fresh hit for every call, so no answer can be left over from an earlier cast.
  auto nearest = [&]() -> std::string {
    RaycastHit hit;
    return Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit) ? hit.object->Name() : "none";
  };
  ASSERT_EQ(nearest(), "Dolphin");
  dolphin.SetActive(false);
  EXPECT_EQ(nearest(), "WaterSurface");
  dolphin.SetActive(true);
  EXPECT_EQ(nearest(), "Dolphin");
  body.SetEnabled(false);
  EXPECT_EQ(nearest(), "WaterSurface");
  body.SetEnabled(true);
  EXPECT_EQ(nearest(), "Dolphin");
  scene_.Destroy(dolphin);  // pending until the frame ends: already gone for physics
  EXPECT_EQ(nearest(), "WaterSurface");
  // The frame's end carries out the pending destruction, which must not change the answer.
  scene_.Step(kDt);
  EXPECT_EQ(nearest(), "WaterSurface");
}

TEST_F(PhysicsTest, ObjectsStartedInactiveJoinWhenActivated) {
  GameObject& dolphin = Make("Dolphin", Vec3(0.0f));
  dolphin.SetActive(false);
  Sphere(dolphin, 1.0f);  // no Awake yet, so not in the world yet
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  dolphin.SetActive(true);
  // No step runs after the activation, so activating alone must be enough for the ray to find the
  // sphere.
  EXPECT_TRUE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
}

}  // namespace
}  // namespace lagoon::physics_test
