// Physics: colliders (sphere, box, mesh), trigger volumes, rigid bodies with constraints,
// and ray casts with layer masks, simulated by Bullet in fixed steps. Colliders and bodies
// are components; the PhysicsWorld (one per scene, reached through the scene's services)
// keeps Bullet's copy of them in step with the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/ray.h"
#include "engine/base/vec.h"
#include "engine/physics/physics_id.h"
#include "engine/physics/rigidbody_constraints.h"
#include "engine/scene/component.h"

namespace lagoon {

class ComponentRegistry;
class PhysicsWorld;
class Scene;

class Collider : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
  ColliderId WorldId() const { return world_id_; }  // none until it has joined a world

  bool is_trigger = false;
  Vec3 center{0.0f};  // local offset of the shape

 protected:
  void DescribeCommon(FieldVisitor& fields);

 private:
  ColliderId world_id_;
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

class Rigidbody : public Component {
  LAGOON_COMPONENT(Rigidbody)

 public:
  void DescribeFields(FieldVisitor& fields) override;
  static void RegisterType(ComponentRegistry& registry);
  void Awake() override;
  void OnDestroy() override;

  void SetConstraints(RigidbodyConstraints value);  // replaces all constraints
  RigidbodyConstraints Constraints() const { return constraints_; }
  Vec3 Velocity() const { return velocity_; }
  void SetVelocity(Vec3 v);  // frozen axes keep no speed
  BodyId WorldId() const { return world_id_; }  // none until it has joined a world

  float mass = 1.0f;
  bool use_gravity = true;
  bool is_kinematic = false;  // moved only by the transform, never by forces

 private:
  friend class PhysicsWorld;  // the simulation writes back the velocity it computed

  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0.0f};
  BodyId world_id_;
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

  // Called by the components, which keep the id for Remove. Removing with an id that has
  // already left (or was never handed out) does nothing.
  ColliderId Add(Collider& collider);
  void Remove(ColliderId id);
  BodyId Add(Rigidbody& body);
  void Remove(BodyId id);
  bool Contains(ColliderId id) const;  // still in this world
  bool Contains(BodyId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lagoon
