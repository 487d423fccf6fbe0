// Physics trigger entries: once per entry, on every active component of both objects, for
// bodies moved by the simulation or by tweens, and safe when a callback destroys its object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween_system.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/support/case_name.h"

namespace lagoon::physics_test {
namespace {

// Removes its own object the moment something enters.
class SelfDestruct : public Component {
  LAGOON_COMPONENT(SelfDestruct)

 public:
  explicit SelfDestruct(bool immediate) : immediate_(immediate) {}
  void OnTriggerEnter(GameObject& /*other*/) override {
    if (immediate_) {
      GetScene().DestroyImmediate(Owner());
    } else {
      GetScene().Destroy(Owner());
    }
  }

 private:
  bool immediate_;
};

TEST_F(PhysicsTest, FallingBodyEntersTriggerOncePerEntry) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), /*trigger=*/true);  // top at y = 0.5
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0, 3, 0));
  Sphere(fish, 0.5f);
  Rigidbody& body = Body(fish);
  Listen(fish);

  Steps(60);  // one second: falls through the box and out of it
  ASSERT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "fish<pool"}));
  // Entered when the sphere reached the top of the box.
  EXPECT_GT(contacts_[1].self_y, 0.8f);
  EXPECT_LE(contacts_[1].self_y, 1.0f);
  // The trigger did not push: still exact free fall.
  EXPECT_NEAR(fish.Position().y, FreeFall(3.0, 60), 1e-3);
  EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
  EXPECT_LT(fish.Position().y, -0.5f);  // out of the box again

  // Put back above the box by code: it falls in again and is reported again.
  fish.SetPosition(Vec3(0, 3, 0));
  body.SetVelocity(Vec3(0.0f));
  Steps(60);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "fish<pool", "pool<fish", "fish<pool"}));
}

TEST_F(PhysicsTest, StayingInsideReportsNothingMore) {
  Box(Make("pool", Vec3(0.0f)), Vec3(10.0f), true);
  Listen(*scene_.FindByName("pool"));
  GameObject& fish = Make("fish", Vec3(0, 2, 0));
  Sphere(fish, 0.5f);
  Body(fish).use_gravity = false;
  Steps(120);
  EXPECT_EQ(Heard(), std::vector<std::string>{"pool<fish"});
}

TEST_F(PhysicsTest, EveryActiveEnabledComponentOfBothObjectsHears) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), true);
  Listen(pool);
  pool.AddComponent<ContactLog>(&contacts_)->SetEnabled(false);
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0, 0.9f, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);
  Steps(1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "pool<fish", "fish<pool"}));
}

struct MoverCase {
  const char* label;
  bool body;
  bool kinematic;
  const char* mover_mesh;  // nullptr: a sphere
  const char* gate_mesh;   // nullptr: a box
  int expected_entries;    // per side
};

class MovedByTweenTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// The game moves objects with tweens, through the scene's frame, physics first.
TEST_P(MovedByTweenTest, EntersTriggerAsTheTweenCarriesIt) {
  const MoverCase& c = GetParam();
  scene_.SetPhaseHook(FramePhase::Physics, [this] { world_.Step(kDt); });
  GameObject& gate = Make("gate", Vec3(0.0f));
  if (c.gate_mesh != nullptr) {
    Mesh(gate, c.gate_mesh, true);
    gate.SetLocalScale(Vec3(2.0f));
  } else {
    Box(gate, Vec3(1.0f), true);
  }
  Listen(gate);
  GameObject& toy = Make("toy", Vec3(0, 0, -5));
  if (c.mover_mesh != nullptr) {
    // A ring flying flat, crossing the gate's plane.
    Mesh(toy, c.mover_mesh);
    toy.SetLocalEuler(Vec3(90, 0, 0));
  } else {
    Sphere(toy, 0.25f);
  }
  if (c.body) {
    Rigidbody& rb = Body(toy, c.kinematic);
    rb.use_gravity = false;
  }
  Listen(toy);
  scene_.System<TweenSystem>().Move(toy, Vec3(0, 0, 5), 1.0f);
  for (int i = 0; i < 90; ++i) scene_.Step(kDt);
  EXPECT_NEAR(toy.Position().z, 5.0f, 1e-4f) << c.label;  // the tween, not the simulation, moved it
  std::vector<std::string> expected;
  for (int i = 0; i < c.expected_entries; ++i) {
    expected.push_back("gate<toy");
    expected.push_back("toy<gate");
  }
  EXPECT_EQ(Heard(), expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MovedByTweenTest,
    ::testing::Values(MoverCase{"kinematic body", true, true, nullptr, nullptr, 1},
                      MoverCase{"dynamic body teleported each frame", true, false, nullptr, nullptr, 1},
                      MoverCase{"kinematic body through a quad", true, true, nullptr, "Quad", 1},
                      MoverCase{"flat ring through a quad", true, true, "Quad", "Quad", 1},
                      MoverCase{"no body: static against static", false, false, nullptr, nullptr, 0}),
    testing_support::LabelName());

TEST_F(PhysicsTest, StaticOverlapsNeverReport) {
  Box(Make("a", Vec3(0.0f)), Vec3(2.0f), true);
  Listen(*scene_.FindByName("a"));
  Sphere(Make("b", Vec3(0.5f, 0, 0)), 1.0f, true);
  Listen(*scene_.FindByName("b"));
  Mesh(Make("c", Vec3(0.0f)), "Plane");
  Listen(*scene_.FindByName("c"));
  Steps(5);
  EXPECT_TRUE(contacts_.empty());
}

TEST_F(PhysicsTest, TwoSolidBodiesDoNotReportButPushEachOther) {
  GameObject& ground = Make("ground", Vec3(0.0f));
  Mesh(ground, "Plane");
  Listen(ground);
  GameObject& ball = Make("ball", Vec3(0, 2, 0));
  Sphere(ball, 0.5f);
  Body(ball);
  Steps(120);
  EXPECT_TRUE(contacts_.empty());
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);  // resting on the plane
}

TEST_F(PhysicsTest, TiltedBoxLandsFlatOnTheGround) {
  Mesh(Make("ground", Vec3(0.0f)), "Plane");
  GameObject& crate = Make("crate", Vec3(0, 2, 0));
  crate.SetLocalEuler(Vec3(0, 0, 25));
  Box(crate, Vec3(1.0f));
  Body(crate);
  Steps(240);
  // The simulation turned it: one face down, its centre half a unit up.
  const Vec3 up = crate.Rotation() * Vec3(0, 1, 0);
  const float flatness = std::max({std::abs(up.x), std::abs(up.y), std::abs(up.z)});
  EXPECT_GT(flatness, 0.999f);
  EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggerThatWasInactiveReportsWhenItComesBack) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4.0f), true);
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0.0f));
  Sphere(fish, 0.5f);
  Body(fish).use_gravity = false;
  pool.SetActive(false);
  Steps(3);
  EXPECT_TRUE(contacts_.empty());
  pool.SetActive(true);
  Steps(3);
  EXPECT_EQ(Heard(), std::vector<std::string>{"pool<fish"});
  pool.GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(3);
  pool.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"pool<fish", "pool<fish"}));
}

TEST_F(PhysicsTest, DestroyedTriggerNoLongerReports) {
  GameObject& pool = Make("pool", Vec3(0.0f));
  Box(pool, Vec3(4, 1, 4), true);
  Listen(pool);
  GameObject& fish = Make("fish", Vec3(0, 3, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);
  scene_.DestroyImmediate(pool);
  Steps(60);
  EXPECT_TRUE(contacts_.empty());
}

class SelfDestructTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SelfDestructTest, ObjectDestroyingItselfInItsCallbackIsSafe) {
  const bool immediate = GetParam();
  // The bomb is added first, so its side hears first.
  GameObject& bomb = Make("bomb", Vec3(0.0f));
  Box(bomb, Vec3(2.0f), true);
  Listen(bomb);
  bomb.AddComponent<SelfDestruct>(immediate);
  Listen(bomb);  // after the destruction: must not hear
  Handle<GameObject> bomb_handle(&bomb);
  GameObject& fish = Make("fish", Vec3(0, 1.2f, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  Listen(fish);  // its partner is gone before its turn

  Steps(1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"bomb<fish"});
  scene_.Step(kDt);  // ends the frame: a deferred destruction happens here
  EXPECT_FALSE(bomb_handle);
  Steps(30);
  EXPECT_EQ(Heard(), std::vector<std::string>{"bomb<fish"});
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0.9f, 0.9f, 10), Vec3(0, 0, -1), PhysicsWorld::kAllLayers, hit));  // misses the fish
}

INSTANTIATE_TEST_SUITE_P(Modes, SelfDestructTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                           return mode.param ? std::string("Immediate") : std::string("EndOfFrame");
                         });

}  // namespace
}  // namespace lagoon::physics_test
