// Physics stepping: fixed steps whatever the frame length, the same results from the same
// inputs, a world that outlives its scene, and no allocation in Bullet once steady.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace lagoon::physics_test {
namespace {

TEST_F(PhysicsTest, FixedStepsWhateverTheFrameLength) {
  GameObject& fish = Make("fish", Vec3(0, 10, 0));
  Sphere(fish, 0.5f);
  Body(fish);
  for (int i = 0; i < 60; ++i) world_.Step(1.0 / 60);
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 60), 1e-4);
  for (int i = 0; i < 60 * 9; ++i) world_.Step(kDt / 9);  // nine of these add up to just under a step
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 120), 1e-4);
  world_.Step(kDt / 2);  // half a step waits for the other half
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 120), 1e-4);
  world_.Step(0.0);
  world_.Step(-1.0);
  world_.Step(std::numeric_limits<double>::quiet_NaN());
  world_.Step(kDt / 2);
  EXPECT_NEAR(fish.Position().y, FreeFall(10.0, 121), 1e-4);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
  auto run = [](std::vector<Vec3>& path) {
    Log log;
    auto owned = std::make_unique<Scene>(log);
    Scene& scene = *owned;
    PhysicsWorld world(scene);
    scene.GetServices().physics = &world;
    scene.CreateObject("ground").AddComponent<MeshCollider>();  // a "Plane"
    for (int i = 0; i < 4; ++i) {
      GameObject& ball = scene.CreateObject("ball");
      const float f = static_cast<float>(i);
      ball.SetPosition(Vec3(0.3f * f, 1.0f + 1.1f * f, 0.1f * f));  // a stack that topples
      ball.AddComponent<SphereCollider>()->radius = 0.5f;
      ball.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 180; ++i) {
      world.Step(kDt);
      for (GameObject* object : scene.AllObjects()) path.push_back(object->Position());
    }
    owned.reset();
  };
  std::vector<Vec3> first;
  std::vector<Vec3> second;
  run(first);
  run(second);
  EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, WorldOutlivingItsSceneHoldsNothingOfIt) {
  GameObject& fish = Make("fish", Vec3(0, 1, 0));
  Sphere(fish, 0.5f, true);
  Body(fish);
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  Steps(5);
  owned_scene_.reset();  // every OnDestroy takes its part out of the world
  RaycastHit hit;
  EXPECT_FALSE(Cast(Vec3(0, 10, 0), Vec3(0, -1, 0), PhysicsWorld::kAllLayers, hit));
  Steps(5);  // and stepping an empty world touches nothing
}

// Bullet allocates through its own hook; count what it asks for.
std::atomic<long> g_bullet_allocations{0};
void* CountingAlloc(size_t size) {
  g_bullet_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountingFree(void* p) { std::free(p); }

TEST_F(PhysicsTest, SteadyStateStepsAllocateNothingInBullet) {
  btAlignedAllocSetCustom(CountingAlloc, CountingFree);
  Mesh(Make("WaterSurface", Vec3(0.0f), 8), "Plane");
  Box(Make("pool", Vec3(0.0f)), Vec3(20, 4, 20), true);
  GameObject& ball = Make("ball", Vec3(0, 1, 0));
  Sphere(ball, 0.5f);
  Body(ball);  // comes to rest on the plane, inside the pool
  GameObject& fish = Make("fish", Vec3(2, 1, 0));
  Sphere(fish, 0.25f, true);
  Body(fish).SetConstraints(RigidbodyConstraints::FreezePositionY);
  GameObject& mover = Make("mover", Vec3(-2, 0.5f, 0));
  Box(mover, Vec3(0.5f));
  Body(mover, true);
  Steps(120);
  const long before = g_bullet_allocations.load();
  for (int i = 0; i < 120; ++i) {
    // Moved by code every step, but into nothing new.
    mover.SetPosition(Vec3(-2.0f + 0.05f * static_cast<float>(i % 2), 0.5f, 0.0f));
    world_.Step(kDt);
  }
  const long during = g_bullet_allocations.load() - before;
  btAlignedAllocSetCustom(nullptr, nullptr);
  EXPECT_EQ(during, 0);
  EXPECT_GT(before, 0);  // the hook did see the world being built
}

}  // namespace
}  // namespace lagoon::physics_test
