// The physics world's inside, shared by the files that make it up: what it keeps for each
// collider and rigid body, and the two Bullet worlds.
//
// Two Bullet worlds work side by side. The dynamics world holds what pushes and is pushed:
// rigid bodies (their object's solid colliders as one compound) and solid static colliders.
// The query world holds every collider but the spheres as an object of its own; ray casts and
// trigger overlaps are answered there. Triggers exist only in the query world and the sphere
// crowd, so they never push. The spheres (balls, fish) are the crowd's: their pairs are found
// by its grid, they meet the query world's colliders through its look-up by box, and rays are
// tried against them one by one with Bullet's own test.
//
//   physics_world.cpp   the world itself: fixed steps, joining and leaving
//   collider_sync.cpp   colliders, scene -> Bullet
//   body_sync.cpp       rigid bodies, scene -> Bullet -> scene
//   triggers.cpp        trigger entries and their calls
//   raycast.cpp         ray casts
//   sphere_crowd.cpp    the spheres' dense array and grid
//   bullet_shapes.cpp   built-in meshes and shapes
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_shapes.h"
#include "engine/physics/entry_table.h"
#include "engine/physics/pair_record.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_crowd.h"
#include "engine/physics/touch_table.h"
#include "engine/physics/touch_tests.h"
#include "engine/scene/handle.h"

namespace lagoon {

namespace physics_detail {

constexpr float kGravity = -9.81f;

// Dynamics world groups: moved-by-code objects never collide with each other.
constexpr int kFixedGroups = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;

struct ColliderEntry;

// Which colliders a sync reads, and where it copies them.
enum class ColliderSync {
  Everything,   // every collider, into both worlds
  QueryWorld,   // every collider, into the query world
  MovedByStep,  // within a step: only those whose object the step moved, into the query world
};

// What one object has in the world: its colliders in the order they joined, so its body
// builds and checks its compound from them instead of searching every collider.
struct OwnerRecord {
  std::vector<ColliderEntry*> colliders;
  int users = 0;  // colliders and bodies pointing here; the record goes with the last
};

struct ColliderEntry {
  Handle<Collider> handle;
  ColliderId id;
  uint64_t serial = 0;  // order of joining
  ObjectId owner_id;
  // What the last sync read from the scene; first, by the ids, as a step's pair tests read
  // only these.
  bool takes_part = false;
  bool is_trigger = false;
  bool on_body = false;
  uint32_t layer_bit = 0;
  ShapeForm form;
  Vec3 offset{0.0f};  // center in the object's frame, scaled
  btTransform pose = btTransform::getIdentity();

  OwnerRecord* owner = nullptr;
  ShapeKind declared = ShapeKind::None;  // from the component's type, which never changes
  uint64_t read_at = 0;                  // the owner's transform stamp when last read
  bool warned = false;

  // The object's first Rigidbody, looked up again only when it gains components (it never
  // loses one before it goes).
  size_t components_seen = 0;
  const Rigidbody* body_component = nullptr;

  // Query world copy; a sphere's shape and pose are kept for ray casts, but it joins the
  // crowd instead of the world.
  uint32_t crowd_slot = SphereCrowd::kNoSlot;
  ShapeForm query_form;
  std::unique_ptr<btCollisionShape> query_shape;
  btCollisionObject query_object;
  int query_group = 0;  // 0: not in the query world

  // Dynamics world copy, for a solid collider without a rigid body.
  ShapeForm static_form;
  std::unique_ptr<btCollisionShape> static_shape;
  btCollisionObject static_object;
  bool static_in_world = false;
};

// One solid collider of a body's compound, as it was when the compound was built.
struct ChildKey {
  ColliderId collider;
  ShapeForm form;
  Vec3 offset{0.0f};
  bool operator==(const ChildKey&) const = default;
};

struct BodyEntry {
  Handle<Rigidbody> handle;
  ObjectId owner_id;
  OwnerRecord* owner = nullptr;

  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> child_shapes;
  std::vector<ChildKey> children;
  std::unique_ptr<btRigidBody> body;  // after the shapes: it points at them
  bool in_world = false;
  bool parked = false;  // taking part, but out of Bullet's world while nothing can move it

  // What was last handed to Bullet.
  bool kinematic = false;
  bool has_solids = false;
  float mass = -1.0f;
  std::optional<RigidbodyConstraints> constraints;  // none: not yet
  btVector3 linear_factor{1, 1, 1};
  btVector3 angular_factor{1, 1, 1};

  // What the last step wrote to the scene, to tell code's changes from ours.
  bool written = false;
  Vec3 written_position{0.0f};
  Quat written_rotation{1, 0, 0, 0};
  Vec3 written_velocity{0.0f};
  btTransform before_step = btTransform::getIdentity();
  btQuaternion written_body_rotation = btQuaternion::getIdentity();  // Bullet's, when last written
};

inline uint64_t OwnerKey(ObjectId id) { return id.Key(); }

// The entry behind one of Bullet's collision objects (both copies point at it).
inline ColliderEntry* EntryOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  using ColliderEntry = physics_detail::ColliderEntry;
  using BodyEntry = physics_detail::BodyEntry;
  using ShapeForm = physics_detail::ShapeForm;

  explicit Impl(Scene& s);
  ~Impl();

  void FixedStep();

  // The record of the object `id`, made on first use; Leave drops it with its last user.
  physics_detail::OwnerRecord* JoinOwner(ObjectId id);
  void LeaveOwner(ObjectId id);

  // Colliders, scene -> Bullet.
  void SyncColliders(physics_detail::ColliderSync scope);
  void ReadCollider(ColliderEntry& entry, Collider& collider);
  ShapeForm FormOf(ColliderEntry& entry, Collider& collider, Vec3 scale);
  void UpdateQueryObject(ColliderEntry& entry);
  void UpdateCrowdSphere(ColliderEntry& entry);
  void UpdateStaticObject(ColliderEntry& entry);
  void DetachCollider(ColliderEntry& entry);

  // Rigid bodies, scene -> Bullet, then Bullet -> scene.
  void SyncBodies();
  void SyncBody(BodyEntry& entry, Rigidbody& rb);
  bool ChildrenMatch(const BodyEntry& entry) const;
  void RebuildCompound(BodyEntry& entry);
  void ApplyConstraints(BodyEntry& entry, RigidbodyConstraints constraints);
  void WriteBack();
  void DetachBody(BodyEntry& entry);

  // Triggers.
  bool Overlap(ColliderEntry& a, ColliderEntry& b);
  // `mesh`: `other` placed for sphere tests, when it is a mesh.
  bool CrowdSphereTouches(const physics_detail::SphereCrowd::Sphere& sphere, ColliderEntry& other,
                          const physics_detail::PlacedFlatMesh* mesh);
  void DetectTriggers();
  void DetectCrowdAgainstWorld();
  void Dispatch();
  Collider* Live(ColliderId id) const;  // a collider that may still hear about contacts
  void NotifySide(ColliderId self, ColliderId other);

  // Ray casts: the crowd's spheres, which the query world's rayTest does not see.
  void RayTestCrowd(const btVector3& from, const btVector3& to, uint32_t layer_mask,
                    btCollisionWorld::RayResultCallback& callback) const;

  Scene* scene;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dynamics_dispatcher;
  std::unique_ptr<btDbvtBroadphase> dynamics_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btCollisionDispatcher> query_dispatcher;
  std::unique_ptr<btDbvtBroadphase> query_broadphase;
  std::unique_ptr<btCollisionWorld> query;
  physics_detail::BuiltInMeshes meshes;

  // Both list their entries in the order they were added, which is the order triggers report in.
  physics_detail::EntryTable<ColliderEntry, ColliderTag> colliders;
  physics_detail::EntryTable<BodyEntry, BodyTag> bodies;
  physics_detail::SphereCrowd crowd;  // the sphere colliders, by their crowd_slot
  uint64_t next_serial = 1;
  std::unordered_map<uint64_t, physics_detail::OwnerRecord> owners;  // by OwnerKey(object id)

  bool step_moved = false;  // the last WriteBack moved an object
  double accumulator = 0.0;
  bool stepping = false;
  // Every pair found touching, with the last step it was; the ones that did not touch in the
  // step before, in report order.
  physics_detail::TouchTable touches;
  uint64_t trigger_step = 0;
  std::vector<physics_detail::PairRecord> entering;
};

}  // namespace lagoon
