// Physics rigid bodies: gravity, constraints that freeze axes, moves by code that keep the
// velocity, kinematic bodies, resting bodies that wake (by code or struck by another), and
// colliders left static when their body goes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::physics_test {
namespace {

// What a floating object does on landing: stop falling.
class FreezeOnEntry : public Component {
  LAGOON_COMPONENT(FreezeOnEntry)

 public:
  void OnTriggerEnter(GameObject& /*other*/) override {
    Owner().GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionY);
  }
};

TEST_F(PhysicsTest, FishLandingOnWaterStopsFalling) {
  GameObject& water = Make("WaterSurface", Vec3(0.0f), 8);
  Mesh(water, "Plane");
  GameObject& fish = Make("Fish", Vec3(1, 2, 1));
  Sphere(fish, 0.25f, /*trigger=*/true);  // passes through the water, never bounces off it
  Rigidbody& body = Body(fish);
  fish.AddComponent<FreezeOnEntry>();
  Listen(fish);

  Steps(60);
  ASSERT_EQ(Heard(), std::vector<std::string>{"Fish<WaterSurface"});
  EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezePositionY);
  EXPECT_EQ(body.Velocity().y, 0.0f);
  const float landed = fish.Position().y;
  EXPECT_NEAR(landed, 0.25f, 0.15f);
  Steps(60);
  EXPECT_EQ(fish.Position().y, landed);  // gravity no longer pulls it down
  EXPECT_EQ(body.Velocity().y, 0.0f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxesAndAreReplacedWhole) {
  GameObject& fish = Make("fish", Vec3(0, 5, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  body.SetConstraints(RigidbodyConstraints::FreezeAll);
  body.SetVelocity(Vec3(1, 2, 3));
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  Steps(30);
  EXPECT_EQ(fish.Position(), Vec3(0, 5, 0));

  body.SetConstraints(RigidbodyConstraints::FreezePositionY);  // X and Z are free again
  body.SetVelocity(Vec3(1, 2, 3));
  Steps(30);
  EXPECT_NEAR(fish.Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(fish.Position().y, 5.0f);
  EXPECT_NEAR(fish.Position().z, 1.5f, 1e-4f);
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 3));

  body.SetConstraints(RigidbodyConstraints::None);
  Steps(30);
  EXPECT_NEAR(fish.Position().y, FreeFall(5.0, 30), 1e-3);
}

TEST_F(PhysicsTest, BodiesMovedByCodeKeepTheirVelocity) {
  GameObject& fish = Make("fish", Vec3(0, 50, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Steps(30);
  const float speed = body.Velocity().y;
  fish.SetPosition(Vec3(7, 100, 0));
  Steps(1);
  EXPECT_NEAR(fish.Position().x, 7.0f, 1e-5f);
  EXPECT_NEAR(fish.Position().y, 100.0f + (speed - 9.81f * kDt) * kDt, 1e-4);
  EXPECT_NEAR(body.Velocity().y, speed - 9.81f * kDt, 1e-4);
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffAndKinematicBodiesIgnoreIt) {
  GameObject& floating = Make("floating", Vec3(0, 5, 0));
  Sphere(floating, 0.5f);
  Body(floating).use_gravity = false;
  GameObject& held = Make("held", Vec3(3, 5, 0));
  Sphere(held, 0.5f);
  Body(held, /*kinematic=*/true);
  Steps(30);
  EXPECT_EQ(floating.Position(), Vec3(0, 5, 0));
  EXPECT_EQ(held.Position(), Vec3(3, 5, 0));
}

// A body with nothing to move it (only a trigger, no speed, no gravity) sleeps through the
// steps; once something moves it, it must go exactly as one that never rested.
struct WakeCase {
  const char* label;
  void (*wake)(Rigidbody& body);
  float drift_x;  // how far it goes along x in its second awake
  bool falls;
  friend void PrintTo(const WakeCase& row, std::ostream* out) { *out << row.label; }
};

class RestingBodyTest : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(RestingBodyTest, WakesAndMovesAsOneThatNeverRested) {
  GameObject& rested = Make("rested", Vec3(0, 5, 0));
  Sphere(rested, 0.5f, /*trigger=*/true);
  Rigidbody& rested_body = Body(rested);
  rested_body.use_gravity = false;
  Steps(30);
  EXPECT_EQ(rested.Position(), Vec3(0, 5, 0));

  GameObject& fresh = Make("fresh", Vec3(0, 5, 0));
  Sphere(fresh, 0.5f, /*trigger=*/true);
  Rigidbody& fresh_body = Body(fresh);
  fresh_body.use_gravity = false;
  GetParam().wake(rested_body);
  GetParam().wake(fresh_body);
  Steps(60);
  EXPECT_EQ(rested.Position(), fresh.Position());
  EXPECT_EQ(rested_body.Velocity(), fresh_body.Velocity());
  EXPECT_NEAR(rested.Position().x, GetParam().drift_x, 1e-3f);
  EXPECT_NEAR(rested.Position().y, GetParam().falls ? FreeFall(5.0, 60) : 5.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Wakes, RestingBodyTest,
    ::testing::Values(WakeCase{"given a speed", [](Rigidbody& b) { b.SetVelocity(Vec3(2, 0, 0)); }, 2.0f, false},
                      WakeCase{"gravity switched on", [](Rigidbody& b) { b.use_gravity = true; }, 0.0f, true}),
    testing_support::LabelName{});

// A solid body with nothing moving it must still be there to be struck: the one that strikes
// it is stopped at its surface and shoves it along.
TEST_F(PhysicsTest, ARestingSolidBodyBlocksAndIsPushedByOneThatStrikesIt) {
  GameObject& resting = Make("resting", Vec3(0, 5, 0));
  Sphere(resting, 0.5f);
  Rigidbody& resting_body = Body(resting);
  resting_body.use_gravity = false;
  Steps(30);
  ASSERT_EQ(resting.Position(), Vec3(0, 5, 0));

  GameObject& striker = Make("striker", Vec3(-3, 5, 0));
  Sphere(striker, 0.5f);
  Rigidbody& striker_body = Body(striker);
  striker_body.use_gravity = false;
  striker_body.SetVelocity(Vec3(4, 0, 0));  // alone it would reach x = 1 in the second
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    // Never through it: at most a step's travel into it before the contact pushes back.
    ASSERT_LE(striker.Position().x, resting.Position().x - 1.0f + 4.0f * static_cast<float>(kDt)) << "step " << i;
  }
  EXPECT_GT(resting.Position().x, 0.5f);
  EXPECT_GT(resting_body.Velocity().x, 0.5f);
  EXPECT_LT(striker_body.Velocity().x, 4.0f);
  EXPECT_NEAR(resting.Position().y, 5.0f, 1e-3f);  // straight on: no sideways kick
}

// A body at rest waits outside the simulation; stopping and starting again must not lose
// where it got to or what it is given next.
TEST_F(PhysicsTest, BodyStoppedByCodeStaysWhereItStoppedAndGoesAgain) {
  GameObject& fish = Make("fish", Vec3(0, 5, 0));
  Sphere(fish, 0.5f, /*trigger=*/true);
  Rigidbody& body = Body(fish);
  body.use_gravity = false;
  body.SetVelocity(Vec3(3, 0, 0));
  Steps(60);
  EXPECT_NEAR(fish.Position().x, 3.0f, 1e-3f);
  body.SetVelocity(Vec3(0.0f));
  Steps(30);
  EXPECT_NEAR(fish.Position().x, 3.0f, 1e-3f);
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  fish.SetPosition(Vec3(-1, 5, 0));  // moved by code while resting
  body.SetVelocity(Vec3(0, 0, -1));
  Steps(60);
  EXPECT_NEAR(fish.Position().x, -1.0f, 1e-3f);
  EXPECT_NEAR(fish.Position().z, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, RemovedBodyLeavesItsCollidersStatic) {
  GameObject& fish = Make("fish", Vec3(0, 5, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Steps(10);
  world_.Remove(body.WorldId());  // what destroying the component does
  const Vec3 at = fish.Position();
  Steps(10);
  EXPECT_EQ(fish.Position(), at);
  RaycastHit hit;
  ASSERT_TRUE(Cast(Vec3(0, 20, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 2e-3f);
}

}  // namespace
}  // namespace lagoon::physics_test
