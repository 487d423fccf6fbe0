// PhysicsWorld: keeps Bullet's copy of the scene's colliders and rigid bodies in step with
// the scene, runs the simulation in fixed steps, reports trigger entries and answers rays.
//
// Two Bullet worlds work side by side. The dynamics world holds what pushes and is pushed:
// rigid bodies (their object's solid colliders as one compound) and solid static colliders.
// The query world holds every collider as an object of its own; ray casts and trigger
// overlaps are answered there. Triggers exist only in the query world, so they never push.
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/scene/scene.h"

namespace lagoon {

namespace {

constexpr float kGravity = -9.81f;
constexpr float kLongRay = 1e5f;          // stands in for an unlimited ray
constexpr double kStepSlack = 1e-9;       // float sums of frame times fall just short of a step
constexpr int kMaxStepsPerCall = 20;      // a long stall is dropped rather than replayed
constexpr float kMinMeshScale = 1e-6f;    // flatter than this a mesh has no inside to hit
constexpr float kMinMass = 1e-7f;
constexpr float kRotationNoise = 1e-6f;   // quaternion components closer than this are unchanged

// [Conversions] ------------------------------------------------------------------------

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Largest component change between two rotations, whichever sign each is written with.
float RotationGap(const btQuaternion& a, const btQuaternion& b) {
  float same = 0.0f;
  float flipped = 0.0f;
  for (int i = 0; i < 4; ++i) {
    same = std::max(same, std::abs(a[i] - b[i]));
    flipped = std::max(flipped, std::abs(a[i] + b[i]));
  }
  return std::min(same, flipped);
}

// [Built-in meshes] --------------------------------------------------------------------

// Two triangles each, wound so that (b - a) x (c - a) is the side the mesh faces.
struct MeshAsset {
  std::string_view name;
  std::array<Vec3, 6> triangles{};
  std::unique_ptr<btTriangleMesh> data;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // after `data`: it reads from it
};

void BuildMesh(MeshAsset& mesh, std::string_view name, const std::array<Vec3, 6>& triangles) {
  mesh.name = name;
  mesh.triangles = triangles;
  mesh.data = std::make_unique<btTriangleMesh>();
  for (size_t t = 0; t < triangles.size(); t += 3) {
    mesh.data->addTriangle(ToBt(triangles[t]), ToBt(triangles[t + 1]), ToBt(triangles[t + 2]));
  }
  mesh.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.data.get(), true);
}

// [Shapes] -----------------------------------------------------------------------------

enum class ShapeKind { None, Sphere, Box, Mesh };

// A shape as Bullet sees it, world scale applied; equal forms need no rebuild.
struct ShapeForm {
  ShapeKind kind = ShapeKind::None;
  Vec3 dims{0.0f};  // sphere: radius in x; box: half extents; mesh: scale
  const MeshAsset* mesh = nullptr;
  bool operator==(const ShapeForm&) const = default;
};

std::unique_ptr<btCollisionShape> MakeShape(const ShapeForm& form) {
  switch (form.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(form.dims.x);
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(ToBt(form.dims));
    case ShapeKind::Mesh:
      return std::make_unique<btScaledBvhTriangleMeshShape>(form.mesh->shape.get(), ToBt(form.dims));
    case ShapeKind::None:
      break;
  }
  return nullptr;
}

// [Exact flat-mesh overlap] Bullet has no test between two triangle meshes; the built-in
// meshes are two triangles each, so edge-against-triangle tests settle it.

bool SegmentHitsTriangle(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                         const btVector3& c) {
  const btVector3 d = q - p;
  const btVector3 e1 = b - a;
  const btVector3 e2 = c - a;
  const btVector3 h = d.cross(e2);
  const btScalar det = e1.dot(h);
  if (std::abs(det) < 1e-12f) return false;  // parallel: coplanar contact is not reported
  const btScalar inv = 1.0f / det;
  const btVector3 s = p - a;
  const btScalar u = inv * s.dot(h);
  if (u < 0.0f || u > 1.0f) return false;
  const btVector3 r = s.cross(e1);
  const btScalar v = inv * d.dot(r);
  if (v < 0.0f || u + v > 1.0f) return false;
  const btScalar t = inv * e2.dot(r);
  return t >= 0.0f && t <= 1.0f;
}

bool TrianglesTouch(const btVector3* t1, const btVector3* t2) {
  for (int i = 0; i < 3; ++i) {
    if (SegmentHitsTriangle(t1[i], t1[(i + 1) % 3], t2[0], t2[1], t2[2])) return true;
    if (SegmentHitsTriangle(t2[i], t2[(i + 1) % 3], t1[0], t1[1], t1[2])) return true;
  }
  return false;
}

// [Query world filter groups] Pairs form only where a trigger entry could come of them:
// at least one trigger and at least one rigid body.
enum QueryGroup : int {
  kStaticSolid = 1,
  kStaticTrigger = 2,
  kBodySolid = 4,
  kBodyTrigger = 8,
};

int QueryGroupOf(bool on_body, bool is_trigger) {
  if (on_body) return is_trigger ? kBodyTrigger : kBodySolid;
  return is_trigger ? kStaticTrigger : kStaticSolid;
}

int QueryMaskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kBodyTrigger;
    case kStaticTrigger:
      return kBodySolid | kBodyTrigger;
    case kBodySolid:
      return kStaticTrigger | kBodyTrigger;
    default:
      return kStaticSolid | kStaticTrigger | kBodySolid | kBodyTrigger;
  }
}

// Dynamics world groups: moved-by-code objects never collide with each other.
constexpr int kFixedGroups = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;

// [Bookkeeping] ------------------------------------------------------------------------

struct ColliderEntry {
  Handle<Collider> handle;
  const Collider* key = nullptr;  // identity for Remove; never read through
  uint64_t serial = 0;
  ObjectId owner_id;
  bool warned = false;

  // What the last sync read from the scene.
  bool takes_part = false;
  bool is_trigger = false;
  bool on_body = false;
  uint32_t layer_bit = 0;
  ShapeForm form;
  Vec3 offset{0.0f};  // center in the object's frame, scaled
  btTransform pose = btTransform::getIdentity();

  // Query world copy.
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

struct ChildKey {
  uint64_t serial = 0;
  ShapeForm form;
  Vec3 offset{0.0f};
  bool operator==(const ChildKey&) const = default;
};

struct BodyEntry {
  Handle<Rigidbody> handle;
  const Rigidbody* key = nullptr;
  ObjectId owner_id;

  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> child_shapes;
  std::vector<ChildKey> children;
  std::unique_ptr<btRigidBody> body;  // after the shapes: it points at them
  bool in_world = false;

  // What was last handed to Bullet.
  bool kinematic = false;
  bool has_solids = false;
  float mass = -1.0f;
  int32_t constraints = -1;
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

// Two colliders by serial (first < second): a pair outlives neither, it just stops resolving.
struct PairRecord {
  uint64_t first = 0;
  uint64_t second = 0;
};

bool PairLess(const PairRecord& x, const PairRecord& y) {
  return x.first != y.first ? x.first < y.first : x.second < y.second;
}

ColliderEntry* EntryOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

// The nearest hit among colliders on the asked layers.
struct LayerRayCallback final : btCollisionWorld::ClosestRayResultCallback {
  LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), layer_mask(mask) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;  // meshes are hit from the side they face
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderEntry* entry = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (entry == nullptr) return false;
    return layer_mask == PhysicsWorld::kAllLayers || (entry->layer_bit & layer_mask) != 0;
  }
  uint32_t layer_mask;
};

// Whether two shapes touch or overlap at all.
struct TouchCallback final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

}  // namespace

// [Impl] -------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  explicit Impl(Scene& s);
  ~Impl();

  // Scene -> Bullet.
  void SyncColliders(bool dynamics_too);
  void ReadCollider(ColliderEntry& entry, Collider& collider);
  ShapeForm FormOf(ColliderEntry& entry, Collider& collider, Vec3 scale);
  void UpdateQueryObject(ColliderEntry& entry);
  void UpdateStaticObject(ColliderEntry& entry);
  void SyncBodies();
  void SyncBody(BodyEntry& entry, Rigidbody& rb);
  bool ChildrenMatch(const BodyEntry& entry) const;
  void RebuildCompound(BodyEntry& entry);
  void ApplyConstraints(BodyEntry& entry, int32_t constraints);

  // Bullet -> scene.
  void WriteBack();

  // Triggers.
  bool Overlap(ColliderEntry& a, ColliderEntry& b);
  void DetectTriggers();
  void Dispatch();
  Collider* Live(uint64_t serial) const;  // a collider that may still hear about contacts
  void NotifySide(uint64_t self, uint64_t other);

  void FixedStep();
  void DetachCollider(ColliderEntry& entry);
  void DetachBody(BodyEntry& entry);
  const MeshAsset* FindMesh(std::string_view name) const;

  Scene* scene;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dynamics_dispatcher;
  std::unique_ptr<btDbvtBroadphase> dynamics_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btCollisionDispatcher> query_dispatcher;
  std::unique_ptr<btDbvtBroadphase> query_broadphase;
  std::unique_ptr<btCollisionWorld> query;
  std::array<MeshAsset, 2> meshes;

  // Both in the order they were added, which is the order triggers report in.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  uint64_t next_serial = 1;

  double accumulator = 0.0;
  bool stepping = false;
  std::vector<PairRecord> previous;  // overlapping after the last step, sorted
  std::vector<PairRecord> current;
  std::vector<PairRecord> entering;
};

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

  // "Plane": 10 x 10 in X-Z at y = 0, facing +Y.
  BuildMesh(meshes[0], "Plane",
            {Vec3(-5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(-5, 0, -5), Vec3(5, 0, 5), Vec3(5, 0, -5)});
  // "Quad": 1 x 1 in X-Y at z = 0, facing -Z.
  BuildMesh(meshes[1], "Quad",
            {Vec3(-0.5f, -0.5f, 0), Vec3(-0.5f, 0.5f, 0), Vec3(0.5f, 0.5f, 0), Vec3(-0.5f, -0.5f, 0),
             Vec3(0.5f, 0.5f, 0), Vec3(0.5f, -0.5f, 0)});
}

PhysicsWorld::Impl::~Impl() {
  for (auto& entry : bodies) DetachBody(*entry);
  for (auto& entry : colliders) DetachCollider(*entry);
  bodies.clear();
  colliders.clear();
}

const MeshAsset* PhysicsWorld::Impl::FindMesh(std::string_view name) const {
  for (const MeshAsset& mesh : meshes) {
    if (mesh.name == name) return &mesh;
  }
  return nullptr;
}

void PhysicsWorld::Impl::DetachCollider(ColliderEntry& entry) {
  if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
  entry.query_group = 0;
  if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
  entry.static_in_world = false;
}

void PhysicsWorld::Impl::DetachBody(BodyEntry& entry) {
  if (entry.in_world) dynamics->removeRigidBody(entry.body.get());
  entry.in_world = false;
}

// [Colliders: scene -> Bullet] ---------------------------------------------------------

ShapeForm PhysicsWorld::Impl::FormOf(ColliderEntry& entry, Collider& collider, Vec3 scale) {
  ShapeForm form;
  const Vec3 magnitude = glm::abs(scale);
  if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    form.kind = ShapeKind::Sphere;
    form.dims = Vec3(std::abs(sphere->radius) * std::max({magnitude.x, magnitude.y, magnitude.z}), 0.0f, 0.0f);
  } else if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    form.kind = ShapeKind::Box;
    form.dims = glm::abs(box->size * scale) * 0.5f;
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(&collider)) {
    form.mesh = FindMesh(mesh->mesh);
    if (form.mesh == nullptr) {
      if (!entry.warned) {
        entry.warned = true;
        scene->GetLog().Write("MeshCollider on \"" + collider.Owner().Path() + "\": no built-in mesh \"" +
                              mesh->mesh + "\"; it takes no part in physics");
      }
      return ShapeForm{};
    }
    if (std::min({magnitude.x, magnitude.y, magnitude.z}) < kMinMeshScale) return ShapeForm{};
    form.kind = ShapeKind::Mesh;
    form.dims = scale;
  }
  if (!Finite(form.dims)) return ShapeForm{};
  return form;
}

void PhysicsWorld::Impl::ReadCollider(ColliderEntry& entry, Collider& collider) {
  GameObject& owner = collider.Owner();
  entry.takes_part = false;
  if (!collider.IsActiveAndEnabled() || owner.DestroyPending()) return;
  const Vec3 scale = owner.LossyScale();
  const Vec3 position = owner.Position();
  Quat rotation = owner.Rotation();
  const Vec3 offset = collider.center * scale;
  if (!Finite(scale) || !Finite(position) || !Finite(rotation) || !Finite(offset)) return;
  const float length = glm::length(rotation);
  rotation = length > 1e-6f ? rotation / length : Quat(1, 0, 0, 0);
  const ShapeForm form = FormOf(entry, collider, scale);
  if (form.kind == ShapeKind::None) return;

  entry.takes_part = true;
  entry.form = form;
  entry.offset = offset;
  entry.pose = btTransform(ToBt(rotation), ToBt(position)) * btTransform(btQuaternion::getIdentity(), ToBt(offset));
  entry.is_trigger = collider.is_trigger;
  const Rigidbody* rb = owner.GetComponent<Rigidbody>();
  entry.on_body = rb != nullptr && rb->IsActiveAndEnabled();
  const int layer = owner.Layer();
  entry.layer_bit = layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

void PhysicsWorld::Impl::UpdateQueryObject(ColliderEntry& entry) {
  const int group = entry.takes_part ? QueryGroupOf(entry.on_body, entry.is_trigger) : 0;
  if (group == 0) {
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    entry.query_group = 0;
    return;
  }
  if (entry.query_shape == nullptr || !(entry.query_form == entry.form)) {
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    entry.query_group = 0;
    entry.query_shape = MakeShape(entry.form);
    entry.query_form = entry.form;
    entry.query_object.setCollisionShape(entry.query_shape.get());
  }
  entry.query_object.setWorldTransform(entry.pose);
  if (entry.query_group != group) {
    if (entry.query_group != 0) query->removeCollisionObject(&entry.query_object);
    query->addCollisionObject(&entry.query_object, group, QueryMaskOf(group));
    entry.query_group = group;
  }
}

void PhysicsWorld::Impl::UpdateStaticObject(ColliderEntry& entry) {
  const bool wanted = entry.takes_part && !entry.on_body && !entry.is_trigger;
  if (!wanted) {
    if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
    entry.static_in_world = false;
    return;
  }
  if (entry.static_shape == nullptr || !(entry.static_form == entry.form)) {
    if (entry.static_in_world) dynamics->removeCollisionObject(&entry.static_object);
    entry.static_in_world = false;
    entry.static_shape = MakeShape(entry.form);
    entry.static_form = entry.form;
    entry.static_object.setCollisionShape(entry.static_shape.get());
  }
  entry.static_object.setWorldTransform(entry.pose);
  if (!entry.static_in_world) {
    dynamics->addCollisionObject(&entry.static_object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ kFixedGroups);
    entry.static_in_world = true;
  }
}

void PhysicsWorld::Impl::SyncColliders(bool dynamics_too) {
  bool any_dead = false;
  for (auto& owned : colliders) {
    ColliderEntry& entry = *owned;
    Collider* collider = entry.handle.Get();
    if (collider == nullptr) {
      // Its object went away without telling us; forget it.
      entry.takes_part = false;
      any_dead = true;
    } else {
      ReadCollider(entry, *collider);
    }
    UpdateQueryObject(entry);
    if (dynamics_too || !entry.takes_part) UpdateStaticObject(entry);
  }
  if (any_dead) {
    std::erase_if(colliders, [](const auto& entry) { return entry->handle.Get() == nullptr; });
  }
}

// [Bodies: scene -> Bullet] ------------------------------------------------------------

bool PhysicsWorld::Impl::ChildrenMatch(const BodyEntry& entry) const {
  size_t index = 0;
  for (const auto& owned : colliders) {
    const ColliderEntry& c = *owned;
    if (!(c.owner_id == entry.owner_id) || !c.takes_part || c.is_trigger) continue;
    if (index >= entry.children.size()) return false;
    const ChildKey& child = entry.children[index++];
    if (child.serial != c.serial || !(child.form == c.form) || child.offset != c.offset) return false;
  }
  return index == entry.children.size();
}

void PhysicsWorld::Impl::RebuildCompound(BodyEntry& entry) {
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  entry.children.clear();
  for (const auto& owned : colliders) {
    const ColliderEntry& c = *owned;
    if (!(c.owner_id == entry.owner_id) || !c.takes_part || c.is_trigger) continue;
    shapes.push_back(MakeShape(c.form));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.offset)), shapes.back().get());
    entry.children.push_back(ChildKey{c.serial, c.form, c.offset});
  }
  entry.body->setCollisionShape(compound.get());
  entry.compound = std::move(compound);
  entry.child_shapes = std::move(shapes);
}

void PhysicsWorld::Impl::ApplyConstraints(BodyEntry& entry, int32_t constraints) {
  auto free = [constraints](int32_t flag) { return (constraints & flag) != 0 ? 0.0f : 1.0f; };
  entry.linear_factor = btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ));
  entry.angular_factor = btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ));
  entry.body->setLinearFactor(entry.linear_factor);
  entry.body->setAngularFactor(entry.angular_factor);
  entry.constraints = constraints;
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& entry, Rigidbody& rb) {
  GameObject& owner = rb.Owner();
  const Vec3 position = owner.Position();
  Quat rotation = owner.Rotation();
  const bool active = rb.IsActiveAndEnabled() && !owner.DestroyPending() && Finite(position) && Finite(rotation);
  if (!active) {
    DetachBody(entry);
    return;
  }
  const float length = glm::length(rotation);
  rotation = length > 1e-6f ? rotation / length : Quat(1, 0, 0, 0);
  btRigidBody& body = *entry.body;

  // Bullet wants a body out of the world while its shape or its kind changes.
  const bool reshaped = !ChildrenMatch(entry);
  const bool kinematic = rb.is_kinematic;
  const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, kMinMass) : 1.0f;
  const bool regroup = !entry.in_world || reshaped || kinematic != entry.kinematic;
  if (regroup) DetachBody(entry);
  if (reshaped) RebuildCompound(entry);
  entry.has_solids = !entry.children.empty();

  if (regroup || mass != entry.mass) {
    int flags = body.getCollisionFlags();
    if (kinematic) {
      body.setMassProps(0.0f, btVector3(0, 0, 0));
      // Bullet would take a massless body for a static one and never move it.
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      if (entry.has_solids) entry.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    entry.kinematic = kinematic;
    entry.mass = mass;
  }

  const btTransform pose(ToBt(rotation), ToBt(position));
  if (kinematic) {
    body.setWorldTransform(pose);
    if (regroup) body.setInterpolationWorldTransform(pose);  // no leap from wherever it was
  } else if (!entry.written || position != entry.written_position || rotation != entry.written_rotation) {
    // Moved by code since the last step: teleport, keeping the velocity.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    entry.written_body_rotation = pose.getRotation();
  }

  if (regroup) {
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (!entry.has_solids) {
      mask = 0;  // only triggers (or nothing): it falls, but nothing touches it
    } else if (kinematic) {
      group = btBroadphaseProxy::KinematicFilter;
      mask = btBroadphaseProxy::AllFilter ^ kFixedGroups;
    }
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is ours to set per body
    dynamics->addRigidBody(&body, group, mask);
    body.forceActivationState(DISABLE_DEACTIVATION);  // sleeping bodies would miss code's moves
    entry.in_world = true;
  }
  body.setGravity(rb.use_gravity && !kinematic ? btVector3(0, kGravity, 0) : btVector3(0, 0, 0));
  if (rb.constraints != entry.constraints) ApplyConstraints(entry, rb.constraints);

  if (!kinematic) {
    if (!entry.written || rb.velocity != entry.written_velocity) body.setLinearVelocity(ToBt(rb.velocity));
    // A frozen axis keeps no speed along it.
    body.setLinearVelocity(body.getLinearVelocity() * entry.linear_factor);
    body.setAngularVelocity(body.getAngularVelocity() * entry.angular_factor);
  }
  entry.before_step = body.getWorldTransform();
}

void PhysicsWorld::Impl::SyncBodies() {
  bool any_dead = false;
  for (auto& owned : bodies) {
    BodyEntry& entry = *owned;
    if (Rigidbody* rb = entry.handle.Get()) {
      SyncBody(entry, *rb);
    } else {
      DetachBody(entry);
      any_dead = true;
    }
  }
  if (any_dead) std::erase_if(bodies, [](const auto& entry) { return entry->handle.Get() == nullptr; });
}

// [Bullet -> scene] --------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyEntry& entry = *owned;
    Rigidbody* rb = entry.handle.Get();
    if (rb == nullptr || !entry.in_world) continue;
    const btRigidBody& body = *entry.body;
    GameObject& owner = rb->Owner();
    if (!entry.kinematic) {
      const btTransform& pose = body.getWorldTransform();
      const Vec3 position = ToVec(pose.getOrigin());
      const Quat rotation = ToQuat(pose.getRotation());
      if (!Finite(position) || !Finite(rotation)) continue;
      // Only what the simulation changed: a frozen or resting body leaves its transform alone.
      // Bullet renormalises rotations every step, so tiny turns are let pass until they add up.
      if (!entry.written || !(pose.getOrigin() == entry.before_step.getOrigin())) owner.SetPosition(position);
      const btQuaternion turned = pose.getRotation();
      if (!entry.written || RotationGap(turned, entry.written_body_rotation) > kRotationNoise) {
        owner.SetRotation(rotation);
        entry.written_body_rotation = turned;
      }
    }
    entry.written_position = owner.Position();
    entry.written_rotation = owner.Rotation();
    rb->velocity = ToVec(body.getLinearVelocity());
    entry.written_velocity = rb->velocity;
    entry.written = true;
  }
}

// [Triggers] ---------------------------------------------------------------------------

bool PhysicsWorld::Impl::Overlap(ColliderEntry& a, ColliderEntry& b) {
  if (a.form.kind == ShapeKind::Mesh && b.form.kind == ShapeKind::Mesh) {
    std::array<btVector3, 6> ta;
    std::array<btVector3, 6> tb;
    for (size_t i = 0; i < ta.size(); ++i) {
      ta[i] = a.pose * ToBt(a.form.mesh->triangles[i] * a.form.dims);
      tb[i] = b.pose * ToBt(b.form.mesh->triangles[i] * b.form.dims);
    }
    for (size_t i = 0; i < ta.size(); i += 3) {
      for (size_t j = 0; j < tb.size(); j += 3) {
        if (TrianglesTouch(&ta[i], &tb[j])) return true;
      }
    }
    return false;
  }
  TouchCallback touch;
  query->contactPairTest(&a.query_object, &b.query_object, touch);
  return touch.touching;
}

void PhysicsWorld::Impl::DetectTriggers() {
  query->updateAabbs();
  query->computeOverlappingPairs();
  current.clear();
  btBroadphasePairArray& pairs = query_broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    ColliderEntry* a = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
    ColliderEntry* b = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    if (a == nullptr || b == nullptr || a->owner_id == b->owner_id) continue;
    if (!a->is_trigger && !b->is_trigger) continue;
    if (!a->on_body && !b->on_body) continue;
    if (!Overlap(*a, *b)) continue;
    if (a->serial > b->serial) std::swap(a, b);
    current.push_back(PairRecord{a->serial, b->serial});
  }
  std::sort(current.begin(), current.end(), PairLess);

  entering.clear();
  size_t p = 0;
  for (const PairRecord& pair : current) {
    while (p < previous.size() && PairLess(previous[p], pair)) ++p;
    const bool was_touching = p < previous.size() && !PairLess(pair, previous[p]);
    if (!was_touching) entering.push_back(pair);
  }
  previous.swap(current);
}

Collider* PhysicsWorld::Impl::Live(uint64_t serial) const {
  // Entries stay sorted by serial; one removed since the step no longer resolves.
  auto it = std::lower_bound(colliders.begin(), colliders.end(), serial,
                             [](const auto& entry, uint64_t s) { return entry->serial < s; });
  if (it == colliders.end() || (*it)->serial != serial) return nullptr;
  Collider* collider = (*it)->handle.Get();
  if (collider == nullptr || !collider->IsActiveAndEnabled() || collider->Owner().DestroyPending()) return nullptr;
  return collider;
}

void PhysicsWorld::Impl::NotifySide(uint64_t self, uint64_t other) {
  const Collider* first = Live(self);
  if (first == nullptr) return;
  // Components added by a callback wait for the next contact.
  const size_t count = first->Owner().Components().size();
  for (size_t i = 0; i < count; ++i) {
    // Any callback may have destroyed or switched off either side: look again each time.
    Collider* me = Live(self);
    Collider* them = Live(other);
    if (me == nullptr || them == nullptr || i >= me->Owner().Components().size()) return;
    Component& component = *me->Owner().Components()[i];
    if (component.IsActiveAndEnabled()) component.OnTriggerEnter(them->Owner());
  }
}

void PhysicsWorld::Impl::Dispatch() {
  for (size_t i = 0; i < entering.size(); ++i) {
    const PairRecord pair = entering[i];
    NotifySide(pair.first, pair.second);
    NotifySide(pair.second, pair.first);
  }
}

void PhysicsWorld::Impl::FixedStep() {
  SyncColliders(true);
  SyncBodies();
  dynamics->stepSimulation(static_cast<btScalar>(kFixedStep), 0, static_cast<btScalar>(kFixedStep));
  WriteBack();
  SyncColliders(false);  // trigger shapes follow the bodies to where the step left them
  DetectTriggers();
  Dispatch();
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

bool PhysicsWorld::Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& out) const {
  out = RaycastHit{};
  if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(max_distance) || max_distance <= 0.0f) {
    return false;
  }
  const float length = glm::length(ray.direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vec3 direction = ray.direction / length;
  const float reach = std::min(max_distance, kLongRay);

  // Code may have moved things since the last step; rays see the scene as it is now.
  impl_->SyncColliders(false);
  impl_->query->updateAabbs();

  const btVector3 from = ToBt(ray.origin);
  const btVector3 to = ToBt(ray.origin + direction * reach);
  LayerRayCallback callback(from, to, layer_mask);
  impl_->query->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const ColliderEntry* entry = EntryOf(callback.m_collisionObject);
  Collider* collider = entry != nullptr ? entry->handle.Get() : nullptr;
  if (collider == nullptr) return false;
  out.collider = collider;
  out.object = &collider->Owner();
  out.point = ToVec(callback.m_hitPointWorld);
  const Vec3 normal = ToVec(callback.m_hitNormalWorld);
  const float normal_length = glm::length(normal);
  out.normal = normal_length > 1e-12f ? normal / normal_length : Vec3(0.0f);
  out.distance = callback.m_closestHitFraction * reach;
  return true;
}

void PhysicsWorld::Add(Collider& collider) {
  auto& list = impl_->colliders;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->key != &collider) continue;
    if ((*it)->handle.Get() == &collider) return;  // already in
    // A collider that died unannounced at this address: make room for the new one.
    impl_->DetachCollider(**it);
    list.erase(it);
    break;
  }
  auto entry = std::make_unique<ColliderEntry>();
  entry->handle = Handle<Collider>(&collider);
  entry->key = &collider;
  entry->serial = impl_->next_serial++;
  entry->owner_id = collider.Owner().Id();
  entry->query_object.setUserPointer(entry.get());
  entry->static_object.setUserPointer(entry.get());
  impl_->colliders.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Collider& collider) {
  auto& list = impl_->colliders;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->key == &collider) {
      impl_->DetachCollider(**it);
      list.erase(it);
      return;
    }
  }
}

void PhysicsWorld::Add(Rigidbody& body) {
  auto& list = impl_->bodies;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->key != &body) continue;
    if ((*it)->handle.Get() == &body) return;
    impl_->DetachBody(**it);
    list.erase(it);
    break;
  }
  auto entry = std::make_unique<BodyEntry>();
  entry->handle = Handle<Rigidbody>(&body);
  entry->key = &body;
  entry->owner_id = body.Owner().Id();
  entry->compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, entry->compound.get(), btVector3(0, 0, 0));
  info.m_angularDamping = 0.05f;
  entry->body = std::make_unique<btRigidBody>(info);
  impl_->bodies.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Rigidbody& body) {
  auto& list = impl_->bodies;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->key == &body) {
      impl_->DetachBody(**it);
      list.erase(it);
      return;
    }
  }
}

}  // namespace lagoon
