// Trigger entries: which collider pairs (a trigger and a rigid body among them) touch after a
// step, which of those did not before, and the OnTriggerEnter calls on both sides. Pairs come
// from Bullet's query world, from the sphere crowd, and from the two against each other.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/touch_tests.h"
#include "engine/scene/scene.h"

namespace lagoon {

using namespace physics_detail;

namespace {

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

// The order entries are reported in: by the first-joined side, then the other.
struct PairLess {
  bool operator()(const PairRecord& x, const PairRecord& y) const {
    return x.first_serial != y.first_serial ? x.first_serial < y.first_serial : x.second_serial < y.second_serial;
  }
};

}  // namespace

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
  // What a crowd is made of, fish and toys on the water, is answered without Bullet's manifolds.
  if (a.form.kind == ShapeKind::Sphere && b.form.kind == ShapeKind::Sphere) {
    return SpheresTouch(a.pose.getOrigin(), a.form.dims.x, b.pose.getOrigin(), b.form.dims.x);
  }
  const bool sphere_first = a.form.kind == ShapeKind::Sphere && b.form.kind == ShapeKind::Mesh;
  if (sphere_first || (a.form.kind == ShapeKind::Mesh && b.form.kind == ShapeKind::Sphere)) {
    const ColliderEntry& sphere = sphere_first ? a : b;
    const ColliderEntry& mesh = sphere_first ? b : a;
    return SphereTouchesFlatMesh(sphere.pose.getOrigin(), sphere.form.dims.x, mesh.pose, *mesh.form.mesh,
                                 mesh.form.dims);
  }
  const bool sphere_box = a.form.kind == ShapeKind::Sphere && b.form.kind == ShapeKind::Box;
  const ColliderEntry& box = sphere_box ? b : a;
  if ((sphere_box || (a.form.kind == ShapeKind::Box && b.form.kind == ShapeKind::Sphere)) &&
      box.query_shape != nullptr && box.query_form.kind == ShapeKind::Box) {
    const ColliderEntry& sphere = sphere_box ? a : b;
    // The box's size as Bullet made it (its margin depends on its smallest side).
    const auto& shape = static_cast<const btBoxShape&>(*box.query_shape);
    return SphereTouchesBox(sphere.pose.getOrigin(), sphere.form.dims.x, box.pose, shape.getHalfExtentsWithoutMargin(),
                            shape.getMargin());
  }
  TouchCallback touch;
  query->contactPairTest(&a.query_object, &b.query_object, touch);
  return touch.touching;
}

bool PhysicsWorld::Impl::CrowdSphereTouches(const SphereCrowd::Sphere& sphere, ColliderEntry& other,
                                            const PlacedFlatMesh* mesh) {
  // The crowd's copy of the centre and radius, the same floats as the entry's: the water and
  // the dolphin's boxes are asked without reaching into each sphere's entry.
  const btVector3 centre(sphere.x, sphere.y, sphere.z);
  if (mesh != nullptr) return mesh->Touches(centre, sphere.radius);
  if (other.form.kind == ShapeKind::Box && other.query_shape != nullptr && other.query_form.kind == ShapeKind::Box) {
    const auto& shape = static_cast<const btBoxShape&>(*other.query_shape);
    return SphereTouchesBox(centre, sphere.radius, other.pose, shape.getHalfExtentsWithoutMargin(), shape.getMargin());
  }
  ColliderEntry* entry = colliders.Find(sphere.id);
  return entry != nullptr && Overlap(*entry, other);
}

void PhysicsWorld::Impl::DetectCrowdAgainstWorld() {
  // Every collider of the query world against the spheres within its bounds.
  const btCollisionObjectArray& objects = query->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    ColliderEntry* other = EntryOf(objects[i]);
    const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
    if (other == nullptr || proxy == nullptr) continue;
    const uint64_t owner = OwnerKey(other->owner_id);
    std::optional<PlacedFlatMesh> mesh;
    if (other->form.kind == ShapeKind::Mesh) mesh.emplace(other->pose, *other->form.mesh, other->form.dims);
    crowd.ForEachNear(proxy->m_aabbMin, proxy->m_aabbMax, [&](const SphereCrowd::Sphere& sphere) {
      if (sphere.owner == owner) return;
      if ((!sphere.is_trigger && !other->is_trigger) || (!sphere.on_body && !other->on_body)) return;
      if (!CrowdSphereTouches(sphere, *other, mesh ? &*mesh : nullptr)) return;
      PairRecord pair = sphere.serial < other->serial ? PairRecord{sphere.serial, other->serial, sphere.id, other->id}
                                                      : PairRecord{other->serial, sphere.serial, other->id, sphere.id};
      if (!touches.Mark(pair.first_serial, pair.second_serial, trigger_step)) entering.push_back(pair);
    });
  }
}

void PhysicsWorld::Impl::DetectTriggers() {
  query->updateAabbs();
  query->computeOverlappingPairs();
  // Each touch found is marked in a table that remembers the step before, so a lasting touch
  // costs one look-up; only the new ones are put in report order. A crowd resting against
  // itself sorts nothing.
  ++trigger_step;
  entering.clear();
  btBroadphasePairArray& pairs = query_broadphase->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    ColliderEntry* a = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
    ColliderEntry* b = EntryOf(static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
    if (a == nullptr || b == nullptr || a->owner_id == b->owner_id) continue;
    if (!a->is_trigger && !b->is_trigger) continue;
    if (!a->on_body && !b->on_body) continue;
    if (!Overlap(*a, *b)) continue;
    if (a->serial > b->serial) std::swap(a, b);
    if (!touches.Mark(a->serial, b->serial, trigger_step)) {
      entering.push_back(PairRecord{a->serial, b->serial, a->id, b->id});
    }
  }
  // The spheres keep their own touches: each pair of them is found by the crowd alone, and
  // each pair with one of them here alone.
  crowd.FindTouches(entering);
  DetectCrowdAgainstWorld();
  std::sort(entering.begin(), entering.end(), PairLess{});
}

Collider* PhysicsWorld::Impl::Live(ColliderId id) const {
  // One removed since the step no longer resolves.
  const ColliderEntry* entry = colliders.Find(id);
  Collider* collider = entry != nullptr ? entry->handle.Get() : nullptr;
  if (collider == nullptr || !collider->IsActiveAndEnabled() || collider->Owner().DestroyPending()) return nullptr;
  return collider;
}

void PhysicsWorld::Impl::NotifySide(ColliderId self, ColliderId other) {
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

}  // namespace lagoon
