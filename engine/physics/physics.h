// Physics: colliders (sphere, box, mesh), trigger volumes, rigid bodies with constraints,
// and ray casts with layer masks, simulated by Bullet in fixed steps. Colliders and bodies
// are components; the PhysicsWorld (one per scene, reached through the scene's services)
// keeps Bullet's copy of them in step with the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/vec.h"
#include "engine/scene/component.h"

namespace lagoon {

class ComponentRegistry;
class PhysicsWorld;
class Scene;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Collider : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  bool is_trigger = false;
  Vec3 center{0.0f};  // local offset of the shape

 protected:
  void DescribeCommon(FieldVisitor& fields);
};

class SphereCollider : public Collider {
  LAGOON_COMPONENT(SphereCollider)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  float radius = 0.5f;  // scaled by the largest axis of the object's world scale
};

class BoxCollider : public Collider {
  LAGOON_COMPONENT(BoxCollider)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  Vec3 size{1.0f};  // scaled by the object's world scale
};

// A triangle mesh. Built in: "Plane" (10 x 10 units in X-Z, facing +Y) and "Quad" (1 x 1 in
// X-Y, facing -Z), scaled by the object's world scale.
class MeshCollider : public Collider {
  LAGOON_COMPONENT(MeshCollider)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  std::string mesh = "Plane";
};

// Which axes a body may not move or turn on.
enum RigidbodyConstraints : int32_t {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  LAGOON_COMPONENT(Rigidbody)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void SetConstraints(int32_t value);  // replaces all constraints
  int32_t Constraints() const { return constraints; }
  Vec3 Velocity() const { return velocity; }
  void SetVelocity(Vec3 v);

  float mass = 1.0f;
  bool use_gravity = true;
  bool is_kinematic = false;  // moved only by the transform, never by forces
  int32_t constraints = kFreezeNone;
  Vec3 velocity{0.0f};
};

struct RaycastHit {
  GameObject* object = nullptr;  // the collider's object
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr double kFixedStep = 1.0 / 60.0;

  explicit PhysicsWorld(Scene& scene);
  // Destroy the scene first (its colliders and bodies leave the world as they go), or take
  // the world out of the scene's services before destroying it.
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances by `delta` seconds in fixed steps, then reports new trigger contacts
  // (OnTriggerEnter on the components of both objects, once per entry).
  void Step(double delta_seconds);
  // The nearest hit along `ray` within `max_distance` (infinity: unlimited) against the
  // colliders whose object's layer is in `layer_mask` (bit n = layer n); triggers included.
  bool Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& out) const;

  // Called by the components.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace lagoon
