// The sphere crowd inside the world: rays find the nearest sphere of many, grazing ones
// included, on the asked layers; balls floating on the water among the dolphin's box are told
// of the water, the box and each other once per entry, first-joined first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

struct CrowdRayCase {
  const char* label;
  Vec3 origin;
  Vec3 direction;
  uint32_t mask;
  const char* expected;  // nullptr: no hit
  float hit_x;
};

class CrowdRayTest : public PhysicsTest, public ::testing::WithParamInterface<CrowdRayCase> {};

TEST_P(CrowdRayTest, HitsTheNearestSphereOfARow) {
  // Balls of radius 0.5 along X at 2, 4, ... 20; the one at 10 on layer 3.
  for (int i = 1; i <= 10; ++i) {
    GameObject& ball = Make(("Ball" + std::to_string(2 * i)).c_str(), Vec3(2.0f * static_cast<float>(i), 0, 0), i == 5 ? 3 : 0);
    Sphere(ball, 0.5f, /*trigger=*/true);
    Body(ball);
  }
  Steps(1);
  const CrowdRayCase& c = GetParam();
  RaycastHit hit;
  const bool got = Cast(c.origin, c.direction, c.mask, hit);
  ASSERT_EQ(got, c.expected != nullptr) << c.label;
  if (!got) return;
  EXPECT_EQ(hit.object->Name(), c.expected) << c.label;
  EXPECT_NEAR(hit.point.x, c.hit_x, 2e-3f) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrowdRayTest,
    ::testing::Values(
        CrowdRayCase{"along the row from beyond its end", Vec3(30, 0, 0), Vec3(-1, 0, 0), PhysicsWorld::kAllLayers,
                     "Ball20", 20.5f},
        CrowdRayCase{"along the row from its start", Vec3(-5, 0, 0), Vec3(1, 0, 0), PhysicsWorld::kAllLayers, "Ball2",
                     1.5f},
        CrowdRayCase{"down onto one", Vec3(8, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, "Ball8", 8.0f},
        CrowdRayCase{"grazing one's edge", Vec3(12.49f, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, "Ball12",
                     12.49f},
        CrowdRayCase{"just past one's edge", Vec3(12.51f, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, nullptr,
                     0.0f},
        CrowdRayCase{"slanted, through a gap", Vec3(3, 10, 0), Vec3(0, -1, 0.2f), PhysicsWorld::kAllLayers, nullptr,
                     0.0f},
        CrowdRayCase{"only the layer of the one at 10", Vec3(30, 0, 0), Vec3(-1, 0, 0), 1u << 3, "Ball10", 10.5f},
        CrowdRayCase{"a layer none is on", Vec3(30, 0, 0), Vec3(-1, 0, 0), 1u << 4, nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<CrowdRayCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(PhysicsTest, FloatingBallsHearOfTheWaterTheBoxAndEachOtherOnce) {
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane", /*trigger=*/true);
  Box(Make("Dolphin", Vec3(0, 0, 3)), Vec3(2.0f, 1.0f, 1.0f), /*trigger=*/true);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 4; ++i) {
    // 0 and 1 touch each other; 3 starts in the dolphin's box; 2 is alone.
    const Vec3 at[] = {Vec3(-3, 0.1f, 0), Vec3(-2.5f, 0.1f, 0), Vec3(3, 0.1f, -3), Vec3(0.5f, 0.1f, 3)};
    GameObject& ball = Make(("Ball" + std::to_string(i)).c_str(), at[i]);
    Sphere(ball, 0.3f, /*trigger=*/true);
    Body(ball);
    Listen(ball);
    balls.push_back(&ball);
  }
  Steps(3);
  const std::vector<std::pair<std::string, std::string>> first = {
      {"Ball0", "WaterSurface"}, {"Ball1", "WaterSurface"}, {"Ball2", "WaterSurface"}, {"Ball3", "WaterSurface"},
      {"Ball3", "Dolphin"},      {"Ball0", "Ball1"},        {"Ball1", "Ball0"}};
  std::vector<std::pair<std::string, std::string>> heard;
  for (const Contact& contact : contacts_) heard.push_back({contact.self, contact.other});
  EXPECT_EQ(heard, first);

  // Ball 2 floats into the box and lifts off the water; the rest stay: only its entry is new.
  contacts_.clear();
  balls[2]->SetPosition(Vec3(-0.5f, 0.6f, 3));
  Steps(2);
  heard.clear();
  for (const Contact& contact : contacts_) heard.push_back({contact.self, contact.other});
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"Ball2", "Dolphin"}}));

  // Back down onto the water beside ball 0: the water again (which joined first), and ball 0.
  contacts_.clear();
  balls[2]->SetPosition(Vec3(-3, 0.1f, 0.4f));
  Steps(2);
  heard.clear();
  for (const Contact& contact : contacts_) heard.push_back({contact.self, contact.other});
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{
                       {"Ball2", "WaterSurface"}, {"Ball0", "Ball2"}, {"Ball2", "Ball0"}}));
}

}  // namespace
}  // namespace lagoon::physics_test
