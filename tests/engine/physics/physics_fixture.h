// The physics tests' shared fixture: a scene with its own physics world, helpers that build
// colliders and bodies, and a log of every trigger entry heard.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace lagoon::physics_test {

inline constexpr double kDt = PhysicsWorld::kFixedStep;
inline constexpr uint32_t kWaterMask = 1u << 8;
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();

struct Contact {
  std::string self;
  std::string other;
  float self_y = 0.0f;  // height of the recording object when it was told
};

// Writes every trigger entry its object hears about into a shared list.
class ContactLog : public Component {
  LAGOON_COMPONENT(ContactLog)

 public:
  explicit ContactLog(std::vector<Contact>* contacts) : contacts_(contacts) {}
  void OnTriggerEnter(GameObject& other) override {
    contacts_->push_back(Contact{Owner().Name(), other.Name(), Owner().Position().y});
  }

 private:
  std::vector<Contact>* contacts_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { scene_.GetServices().physics = &world_; }
  // As the game does: the scene goes first, and each collider leaves the world on its way out.
  ~PhysicsTest() override { owned_scene_.reset(); }

  GameObject& Make(const char* name, Vec3 position, int layer = 0) {
    GameObject& object = scene_.CreateObject(name);
    object.SetPosition(position);
    object.SetLayer(layer);
    return object;
  }
  SphereCollider& Sphere(GameObject& object, float radius, bool trigger = false) {
    auto* collider = object.AddComponent<SphereCollider>();
    collider->radius = radius;
    collider->is_trigger = trigger;
    return *collider;
  }
  BoxCollider& Box(GameObject& object, Vec3 size, bool trigger = false) {
    auto* collider = object.AddComponent<BoxCollider>();
    collider->size = size;
    collider->is_trigger = trigger;
    return *collider;
  }
  MeshCollider& Mesh(GameObject& object, const char* mesh, bool trigger = false) {
    auto* collider = object.AddComponent<MeshCollider>();
    collider->mesh = mesh;
    collider->is_trigger = trigger;
    return *collider;
  }
  Rigidbody& Body(GameObject& object, bool kinematic = false) {
    auto* body = object.AddComponent<Rigidbody>();
    body->is_kinematic = kinematic;
    return *body;
  }
  void Listen(GameObject& object) { object.AddComponent<ContactLog>(&contacts_); }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world_.Step(kDt);
  }
  // "self<other" for each entry heard, in order.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const Contact& c : contacts_) out.push_back(c.self + "<" + c.other);
    return out;
  }
  bool Cast(Vec3 origin, Vec3 direction, uint32_t mask, RaycastHit& hit,
            float max_distance = kInf) {
    return world_.Raycast(Ray{origin, direction}, max_distance, mask, hit);
  }
  // Height after `steps` fixed steps of free fall from rest (Bullet integrates v, then x).
  static double FreeFall(double y0, int steps) {
    return y0 - 9.81 * kDt * kDt * steps * (steps + 1) / 2.0;
  }

  std::vector<Contact> contacts_;  // outlives the scene: components point at it
  Log log_;
  std::unique_ptr<Scene> owned_scene_ = std::make_unique<Scene>(log_);
  Scene& scene_ = *owned_scene_;
  PhysicsWorld world_{scene_};
};

}  // namespace lagoon::physics_test
