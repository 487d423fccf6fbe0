// Trigger entries in a crowd whose touches change every step: moved by code, switched off and
// on, each entry is heard once, in the order the colliders joined, exactly as a count of every
// pair against every other says.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

constexpr int kCrowd = 60;
constexpr int kCrowdSteps = 150;
constexpr float kGrid = 0.25f;
// Reaches 0.6, 0.72 and 0.84 are no grid distance: no pair is ever a hair's breadth from touching.
constexpr float kRadii[] = {0.3f, 0.42f};

TEST_F(PhysicsTest, CrowdEntersAsEveryPairCountedSays) {
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> cell(0, 15);  // a 4 x 4 square: about five touches each
  std::vector<GameObject*> crowd;
  std::vector<float> radius;
  auto place = [&](GameObject& object) {
    object.SetPosition(Vec3(static_cast<float>(cell(random)) * kGrid, 0.0f, static_cast<float>(cell(random)) * kGrid));
  };
  for (int i = 0; i < kCrowd; ++i) {
    std::string name = "b";
    name += std::to_string(i);
    GameObject& object = Make(name.c_str(), Vec3(0.0f));
    place(object);
    radius.push_back(kRadii[i % 2]);
    Sphere(object, radius.back(), /*trigger=*/true);
    Body(object, /*kinematic=*/true).use_gravity = false;
    Listen(object);
    crowd.push_back(&object);
  }

  std::set<std::pair<int, int>> before;
  size_t entries = 0;
  for (int step = 0; step < kCrowdSteps; ++step) {
    // A few jump, a few are switched off or back on.
    for (GameObject* object : crowd) {
      const auto roll = random() % 10;
      if (roll == 0) place(*object);
      if (roll == 1) object->SetActive(!object->ActiveSelf());
    }
    contacts_.clear();
    Steps(1);

    std::set<std::pair<int, int>> now;
    std::vector<std::string> expected;
    for (int i = 0; i < kCrowd; ++i) {
      for (int j = i + 1; j < kCrowd; ++j) {
        if (!crowd[i]->ActiveSelf() || !crowd[j]->ActiveSelf()) continue;
        const float reach = radius[i] + radius[j];
        if (glm::length(crowd[i]->Position() - crowd[j]->Position()) > reach) continue;
        now.insert({i, j});
        if (before.count({i, j}) == 0) {
          expected.push_back(crowd[i]->Name() + "<" + crowd[j]->Name());
          expected.push_back(crowd[j]->Name() + "<" + crowd[i]->Name());
        }
      }
    }
    ASSERT_EQ(Heard(), expected) << "step " << step;
    entries += expected.size() / 2;
    before = std::move(now);
  }
  // The crowd kept changing: many more entries than the first step's.
  EXPECT_GT(entries, static_cast<size_t>(kCrowdSteps) * 5);
}

}  // namespace
}  // namespace lagoon::physics_test
