// GameObject: hierarchy, activity, transform and components.
#include "engine/scene/game_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene.h"

namespace lagoon {

// Moves objects between parents, tells the scene when they switch on or off, and derives world
// poses from local ones. Each write to a transform or parent takes a new number from the scene's
// transform clock. A cached world value keeps the clock reading from when it was computed, and
// goes stale once this object or one above it carries a higher number. Writes therefore stay cheap
// and the next read does the work. The constructor takes a number too, so the clock is at least 1
// before anything is cached and a stamp of 0 can mean never.
GameObject::GameObject(Scene& scene, ObjectId id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)) {
  TransformChanged();
}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
  if (parent_ == nullptr) return name_;
  return parent_->Path() + "/" + name_;
}

// Kept on each object rather than walked up on every ask: the frame asks for each
// component three times.
void GameObject::RefreshActivity() {
  const bool now = active_ && (parent_ == nullptr || parent_->active_in_hierarchy_);
  if (now == active_in_hierarchy_) return;  // the objects below depend on nothing else
  active_in_hierarchy_ = now;
  for (GameObject* child : children_) child->RefreshActivity();
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  // Runs before the flags change, because the scene skips objects whose hierarchy flag is already
  // false. OnActivated has the mirror need and runs after RefreshActivity.
  if (!active) scene_->OnDeactivating(*this);
  active_ = active;
  RefreshActivity();
  if (active) scene_->OnActivated(*this);
}

// Leaves the object in neither a child list nor the roots, so the caller must place it again or
// free it.
void GameObject::DetachFromParent() {
  TransformChanged();
  if (parent_ == nullptr) {
    scene_->RemoveRoot(*this);
    return;
  }
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose has to be read while the old parent is still attached; after the detach these
  // getters would answer for a different chain.
  const Vec3 world_position = Position();
  const Quat world_rotation = Rotation();
  const Vec3 world_scale = LossyScale();
  DetachFromParent();
  parent_ = parent;
  TransformChanged();
  if (parent != nullptr) {
    parent->children_.push_back(this);
  } else {
    scene_->AddRoot(*this);
  }
  RefreshActivity();
  if (keep_world) {
    // These setters convert through parent_, which is the new parent by now. Scale is divided out
    // per axis: a world scale of 6 under a parent scale of 2 becomes 3 locally, and an axis the
    // parent flattens to 0 gets 0 instead of a division by zero.
    SetPosition(world_position);
    SetRotation(world_rotation);
    const Vec3 parent_scale = parent != nullptr ? parent->LossyScale() : Vec3(1.0f);
    SetLocalScale(Vec3(parent_scale.x != 0.0f ? world_scale.x / parent_scale.x : 0.0f,
                       parent_scale.y != 0.0f ? world_scale.y / parent_scale.y : 0.0f,
                       parent_scale.z != 0.0f ? world_scale.z / parent_scale.z : 0.0f));
  }
}

// Takes the first child that matches at each level and does not back up to try a later sibling of
// the same name. An empty path gives this object, and so does running out of path after a trailing
// slash: "A/" finds A.
GameObject* GameObject::FindChild(std::string_view relative_path) const {
  const GameObject* current = this;
  while (!relative_path.empty()) {
    const size_t slash = relative_path.find('/');
    const std::string_view part = relative_path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : current->children_) {
      if (child->name_ == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    relative_path = slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

// [Transform] --------------------------------------------------------------------------

void GameObject::TransformChanged() { transform_version_ = scene_->NextTransformVersion(); }

uint64_t GameObject::TransformStamp() const { return scene_->TransformClock(); }

// Walks up to the root comparing numbers. With a stamp of 7, a parent moved at 8 makes the value
// stale, while an unrelated object moved at 9 is not on the chain and leaves it valid.
bool GameObject::CachedSince(uint64_t stamp) const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (o->transform_version_ > stamp) return false;
  }
  return true;
}

void GameObject::SetLocalPosition(Vec3 p) {
  local_position_ = p;
  TransformChanged();
}

void GameObject::SetLocalEuler(Vec3 e) {
  local_euler_ = e;
  TransformChanged();
}

void GameObject::SetLocalScale(Vec3 s) {
  local_scale_ = s;
  TransformChanged();
}

Quat GameObject::LocalRotation() const {
  // Keyed on the angles themselves: a move that leaves them alone keeps it.
  if (!local_rotation_cached_ || cached_euler_ != local_euler_) {
    cached_local_rotation_ = QuatFromEuler(local_euler_);
    cached_euler_ = local_euler_;
    local_rotation_cached_ = true;
  }
  return cached_local_rotation_;
}

// Each world value is computed as it always was, from the same cached parts, so a cached
// answer is the very value a fresh one would be.
Mat4 GameObject::LocalToWorld() const {
  if (local_to_world_stamp_ != 0 && CachedSince(local_to_world_stamp_)) return cached_local_to_world_;
  // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
  // position x = 5, a local x of 1 lands at 2 + 5 = 7 in the parent's space.
  Mat4 local = glm::translate(Mat4(1.0f), local_position_) * glm::mat4_cast(LocalRotation()) *
               glm::scale(Mat4(1.0f), local_scale_);
  cached_local_to_world_ = parent_ != nullptr ? parent_->LocalToWorld() * local : local;
  local_to_world_stamp_ = scene_->TransformClock();
  return cached_local_to_world_;
}

Vec3 GameObject::Position() const {
  if (parent_ == nullptr) return local_position_;
  if (position_stamp_ != 0 && CachedSince(position_stamp_)) return cached_position_;
  // The w of 1 makes the parent's translation count. The parent's matrix is used, not this
  // object's own, since local_position_ is already expressed in the parent's space.
  cached_position_ = Vec3(parent_->LocalToWorld() * Vec4(local_position_, 1.0f));
  position_stamp_ = scene_->TransformClock();
  return cached_position_;
}

void GameObject::SetPosition(Vec3 world) {
  if (parent_ == nullptr) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(world, 1.0f)));
}

Quat GameObject::Rotation() const {
  if (rotation_stamp_ != 0 && CachedSince(rotation_stamp_)) return cached_rotation_;
  Quat q = LocalRotation();
  // Each ancestor multiplies on the left, nearest first, giving root * ... * parent * local.
  // Quaternion products do not commute, so the order matters.
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_) q = p->LocalRotation() * q;
  cached_rotation_ = q;
  rotation_stamp_ = scene_->TransformClock();
  return q;
}

void GameObject::SetRotation(Quat world) {
  const Quat parent_rotation = parent_ != nullptr ? parent_->Rotation() : Quat(1, 0, 0, 0);
  // Solves parent * local = world for local. The result is stored as Euler angles by
  // SetLocalRotation.
  SetLocalRotation(glm::inverse(parent_rotation) * world);
}

Vec3 GameObject::LossyScale() const {
  Vec3 s = local_scale_;
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_) s *= p->local_scale_;
  return s;
}

void GameObject::LookAt(Vec3 target, Vec3 up) {
  const Vec3 to = target - Position();
  // Compares squared length, so the cutoff is a distance of about 1e-6; normalizing a zero vector
  // would give NaNs.
  if (glm::dot(to, to) < 1e-12f) return;  // already there: no direction to face
  const Vec3 forward = glm::normalize(to);
  // The operand order fixes the handedness: up (0,1,0) and forward (0,0,1) give right (1,0,0),
  // which matches the identity rotation.
  Vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking straight along `up`: any right axis will do; keep the current one.
    right = Rotation() * Vec3(1, 0, 0);
  }
  right = glm::normalize(right);
  const Vec3 true_up = glm::cross(forward, right);
  const glm::mat3 basis(right, true_up, forward);
  SetRotation(glm::quat_cast(basis));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner must be set before OnComponentAdded, which reads it and may run Awake at once. The
  // raw pointer outlives the move because the component itself stays put on the heap.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  scene_->OnComponentAdded(*raw);
  return raw;
}

Component* GameObject::GetComponent(std::string_view type_name) const {
  for (const auto& c : components_) {
    if (c->TypeName() == type_name) return c.get();
  }
  return nullptr;
}

Scene& Component::GetScene() const { return owner_->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

}  // namespace lagoon
