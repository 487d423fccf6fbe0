// GameObject: a node of the scene graph: name, tag, layer, active flag, parent and
// children, a transform, and the components that give it behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/hide_flags.h"

namespace lagoon {

class GameObject {
 public:
  GameObject(Scene& scene, ObjectId id, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // [Identity]
  Scene& GetScene() const { return *scene_; }
  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  std::string Path() const;                                     // "Root/Child/Leaf"
  HideFlags GetHideFlags() const { return hide_flags_; }
  void SetHideFlags(HideFlags flags) { hide_flags_ = flags; }

  // [Activity]
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  bool DestroyPending() const { return destroy_pending_; }

  // [Hierarchy]
  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Re-parents (nullptr: to the root); keep_world keeps the world pose, else the local one.
  void SetParent(GameObject* parent, bool keep_world = true);
  GameObject* FindChild(std::string_view relative_path) const;  // "A/B" below this object

  // [Transform] Positions and scales in units, rotations as Euler degrees (Z, X, Y order).
  // World values are cached, each until this object or one above it changes its transform
  // or its parent.
  Vec3 LocalPosition() const { return local_position_; }
  void SetLocalPosition(Vec3 p);
  Vec3 LocalEuler() const { return local_euler_; }
  void SetLocalEuler(Vec3 e);
  Quat LocalRotation() const;
  void SetLocalRotation(Quat q) { SetLocalEuler(EulerFromQuat(q)); }
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalScale(Vec3 s);

  Vec3 Position() const;                                        // world
  void SetPosition(Vec3 world);
  Quat Rotation() const;                                        // world
  void SetRotation(Quat world);
  Vec3 Euler() const { return EulerFromQuat(Rotation()); }      // world, each in [0, 360)
  void SetEuler(Vec3 world_euler) { SetRotation(QuatFromEuler(world_euler)); }
  Vec3 LossyScale() const;                                      // world scale, ignoring shear
  Mat4 LocalToWorld() const;
  // A stamp of the scene's transform changes so far; whether this object's world transform
  // (through its own values or any above it, or its parent) has changed since one was taken.
  uint64_t TransformStamp() const;
  bool TransformUnchangedSince(uint64_t stamp) const { return CachedSince(stamp); }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  // Turns so that the forward axis points at `target`, with `up` as the up direction.
  void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));

  // [Components]
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  Component* GetComponent(std::string_view type_name) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  void DetachFromParent();
  void RefreshActivity();  // active_in_hierarchy_ here and below, after a change above or here
  void TransformChanged();
  bool CachedSince(uint64_t stamp) const;  // no change here or above since `stamp`

  Scene* scene_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  HideFlags hide_flags_ = HideFlags::None;
  bool active_ = true;
  bool active_in_hierarchy_ = true;  // active_ here and on every object above
  bool destroy_pending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 local_position_{0.0f};
  Vec3 local_euler_{0.0f};
  Vec3 local_scale_{1.0f};
  uint64_t transform_version_ = 0;  // when this transform or parent last changed

  // [Cache] Each value with the transform clock it was computed at; 0: never.
  mutable bool local_rotation_cached_ = false;
  mutable Vec3 cached_euler_{0.0f};
  mutable Quat cached_local_rotation_{1, 0, 0, 0};  // QuatFromEuler(cached_euler_)
  mutable uint64_t rotation_stamp_ = 0;
  mutable Quat cached_rotation_{1, 0, 0, 0};
  mutable uint64_t position_stamp_ = 0;
  mutable Vec3 cached_position_{0.0f};
  mutable uint64_t local_to_world_stamp_ = 0;
  mutable Mat4 cached_local_to_world_{1.0f};

  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Handle<T>::Handle(T* target) : target_(target) {
  if (target == nullptr) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    scene_ = &target->GetScene();
    id_ = target->Id();
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Handle<T>: T is a GameObject or a component");
    scene_ = &target->Owner().GetScene();
    id_ = target->Owner().Id();
  }
}

template <class T>
T* Handle<T>::Get() const {
  // Components live exactly as long as their object.
  return ResolveObject(scene_, id_) != nullptr ? target_ : nullptr;
}

}  // namespace lagoon
