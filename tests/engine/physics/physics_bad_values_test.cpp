// Physics with values no simulation can use (unknown meshes, not-a-number sizes and
// positions, zero scale, unusable mass): nothing breaks, the collider just takes no part.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

TEST_F(PhysicsTest, UnknownMeshIsReportedAndTakesNoPart) {
  Mesh(Make("Odd", Vec3(0.0f)), "Teapot");
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  Steps(3);
  ASSERT_EQ(log_.Lines().size(), 1u);  // said once, not every step
  EXPECT_NE(log_.Lines()[0].find("\"Teapot\""), std::string::npos);
}

struct BadValueCase {
  const char* label;
  void (*spoil)(GameObject& object);
};

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

// Whatever a scene file or a tween puts in, nothing breaks: the collider just takes no part.
TEST_P(BadValueTest, ColliderWithUnusableValuesIsLeftOut) {
  GameObject& object = Make("odd", Vec3(0.0f));
  Sphere(object, 1.0f);
  Box(object, Vec3(1.0f));
  Mesh(object, "Plane");
  Body(object, /*kinematic=*/true);
  GetParam().spoil(object);
  GameObject& fish = Make("fish", Vec3(0, 0.5f, 0));
  Sphere(fish, 0.5f, true);
  Body(fish);
  Listen(fish);
  Steps(3);
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(3, 10, 3), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit)) << GetParam().label;
  EXPECT_TRUE(contacts_.empty()) << GetParam().label;  // the fish sits inside all three
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadValueTest,
    ::testing::Values(
        BadValueCase{"position not a number", [](GameObject& o) { o.SetPosition(Vec3(0, kNaN, 0)); }},
        BadValueCase{"scale infinite", [](GameObject& o) { o.SetLocalScale(Vec3(kInf)); }},
        BadValueCase{"rotation not a number", [](GameObject& o) { o.SetLocalEuler(Vec3(kNaN)); }},
        BadValueCase{"sizes not numbers",
                     [](GameObject& o) {
                       o.GetComponent<SphereCollider>()->radius = kNaN;
                       o.GetComponent<BoxCollider>()->size = Vec3(1, kInf, 1);
                       o.GetComponent<MeshCollider>()->center = Vec3(kNaN);
                     }}),
    [](const ::testing::TestParamInfo<BadValueCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(PhysicsTest, ZeroScaleBodyStillFalls) {
  GameObject& dot = Make("dot", Vec3(0, 10, 0));
  dot.SetLocalScale(Vec3(0.0f));
  Sphere(dot, 1.0f);
  Box(dot, Vec3(1.0f));
  Mesh(dot, "Quad");
  Body(dot);
  Steps(10);
  EXPECT_NEAR(dot.Position().y, FreeFall(10.0, 10), 1e-3);
}

TEST_F(PhysicsTest, UnusableMassStillFalls) {
  const float masses[] = {0.0f, -3.0f, kNaN, kInf};
  for (float mass : masses) {
    GameObject& fish = Make("fish", Vec3(0, 10, 0));
    Sphere(fish, 0.5f);
    Body(fish).mass = mass;
    Steps(10);
    EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 10), 1e-3) << mass;
    scene_.DestroyImmediate(fish);
  }
}

}  // namespace
}  // namespace lagoon::physics_test
