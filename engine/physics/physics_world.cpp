// PhysicsWorld: the fixed-step loop, and the colliders and bodies joining and leaving it by id.
// What happens in one step lives beside it: see physics_world_impl.h for the map.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world_impl.h"
#include "engine/scene/scene.h"

namespace lagoon {

using namespace physics_detail;

namespace {

constexpr double kStepSlack = 1e-9;   // float sums of frame times fall just short of a step
constexpr int kMaxStepsPerCall = 20;  // a long stall is dropped rather than replayed

}  // namespace

// [Impl] -------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Scene& s) : scene(&s) {
  btDefaultCollisionConstructionInfo info;
  // A pet game has a handful of bodies; Bullet's default pools are sized for thousands.
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  config = std::make_unique<btDefaultCollisionConfiguration>(info);
  dynamics_dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  dynamics_broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dynamics_dispatcher.get(), dynamics_broadphase.get(),
                                                       solver.get(), config.get());
  dynamics->setGravity(btVector3(0, kGravity, 0));
  query_dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  query_broadphase = std::make_unique<btDbvtBroadphase>();
  query = std::make_unique<btCollisionWorld>(query_dispatcher.get(), query_broadphase.get(), config.get());
}

PhysicsWorld::Impl::~Impl() {
  // Out of Bullet's worlds before the entries go with the tables.
  for (BodyEntry* entry : bodies.InOrder()) DetachBody(*entry);
  for (ColliderEntry* entry : colliders.InOrder()) DetachCollider(*entry);
}

void PhysicsWorld::Impl::FixedStep() {
  SyncColliders(ColliderSync::Everything);
  SyncBodies();
  dynamics->stepSimulation(static_cast<btScalar>(kFixedStep), 0, static_cast<btScalar>(kFixedStep));
  WriteBack();
  // Trigger shapes follow the bodies to where the step left them; a step that moved nothing (a
  // resting crowd) leaves every collider as the sync before it read it.
  if (step_moved) SyncColliders(ColliderSync::MovedByStep);
  DetectTriggers();
  Dispatch();
}

OwnerRecord* PhysicsWorld::Impl::JoinOwner(ObjectId id) {
  OwnerRecord& record = owners[OwnerKey(id)];  // unordered_map nodes stay put: entries keep the address
  ++record.users;
  return &record;
}

void PhysicsWorld::Impl::LeaveOwner(ObjectId id) {
  const auto record = owners.find(OwnerKey(id));
  if (record != owners.end() && --record->second.users == 0) owners.erase(record);
}

// [PhysicsWorld] -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

// The scene may already be gone: nothing here may reach it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(double delta_seconds) {
  if (!std::isfinite(delta_seconds) || delta_seconds <= 0.0 || impl_->stepping) return;
  impl_->stepping = true;
  impl_->accumulator += delta_seconds;
  int steps = 0;
  while (impl_->accumulator + kStepSlack >= kFixedStep) {
    impl_->accumulator = std::max(0.0, impl_->accumulator - kFixedStep);
    impl_->FixedStep();
    if (++steps == kMaxStepsPerCall) {
      impl_->accumulator = std::fmod(impl_->accumulator, kFixedStep);
      break;
    }
  }
  impl_->stepping = false;
}

// [Joining and leaving] ----------------------------------------------------------------

ColliderId PhysicsWorld::Add(Collider& collider) {
  auto owned = std::make_unique<ColliderEntry>();
  ColliderEntry& entry = *owned;
  entry.handle = Handle<Collider>(&collider);
  entry.serial = impl_->next_serial++;
  entry.owner_id = collider.Owner().Id();
  entry.owner = impl_->JoinOwner(entry.owner_id);
  entry.owner->colliders.push_back(&entry);  // serials rise, so this keeps the order of joining
  if (dynamic_cast<SphereCollider*>(&collider) != nullptr) {
    entry.declared = ShapeKind::Sphere;
  } else if (dynamic_cast<BoxCollider*>(&collider) != nullptr) {
    entry.declared = ShapeKind::Box;
  } else if (dynamic_cast<MeshCollider*>(&collider) != nullptr) {
    entry.declared = ShapeKind::Mesh;
  }
  entry.query_object.setUserPointer(&entry);
  entry.static_object.setUserPointer(&entry);
  entry.id = impl_->colliders.Add(std::move(owned));
  if (entry.declared == ShapeKind::Sphere) {
    entry.crowd_slot = impl_->crowd.Join(entry.serial, OwnerKey(entry.owner_id), entry.id);
  }
  return entry.id;
}

void PhysicsWorld::Remove(ColliderId id) {
  ColliderEntry* entry = impl_->colliders.Find(id);
  if (entry == nullptr) return;
  impl_->DetachCollider(*entry);
  if (entry->crowd_slot != SphereCrowd::kNoSlot) impl_->crowd.Leave(entry->crowd_slot);
  std::vector<ColliderEntry*>& siblings = entry->owner->colliders;
  siblings.erase(std::find(siblings.begin(), siblings.end(), entry));
  impl_->LeaveOwner(entry->owner_id);
  impl_->colliders.Remove(id);
}

bool PhysicsWorld::Contains(ColliderId id) const { return impl_->colliders.Find(id) != nullptr; }

BodyId PhysicsWorld::Add(Rigidbody& body) {
  auto entry = std::make_unique<BodyEntry>();
  entry->handle = Handle<Rigidbody>(&body);
  entry->owner_id = body.Owner().Id();
  entry->owner = impl_->JoinOwner(entry->owner_id);
  entry->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, entry->compound.get(), btVector3(0, 0, 0));
  info.m_angularDamping = 0.05f;
  entry->body = std::make_unique<btRigidBody>(info);
  return impl_->bodies.Add(std::move(entry));
}

void PhysicsWorld::Remove(BodyId id) {
  BodyEntry* entry = impl_->bodies.Find(id);
  if (entry == nullptr) return;
  impl_->DetachBody(*entry);
  impl_->LeaveOwner(entry->owner_id);
  impl_->bodies.Remove(id);
}

bool PhysicsWorld::Contains(BodyId id) const { return impl_->bodies.Find(id) != nullptr; }

}  // namespace lagoon
