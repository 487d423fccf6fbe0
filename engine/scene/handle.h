// Generational handles to scene objects and their components. A handle is checked on every
// use: once its object has been destroyed it reads as none, never as freed memory.
#pragma once

#include "engine/base/id.h"

namespace lagoon {

class Scene;
class GameObject;
class Component;

// An object's id in the scene's slot pool.
struct ObjectTag;
using ObjectId = Id<ObjectTag>;

// Resolves through the scene's slot pool (defined in scene.cpp).
GameObject* ResolveObject(const Scene* scene, ObjectId id);

// Handle<GameObject> refers to an object; Handle<SomeComponent> to a component on one.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target);  // NOLINT: a live pointer converts; nullptr gives none

  T* Get() const;
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }

  ObjectId Id() const { return id_; }
  GameObject* Object() const { return ResolveObject(scene_, id_); }

 private:
  const Scene* scene_ = nullptr;
  ObjectId id_{};
  T* target_ = nullptr;
};

}  // namespace lagoon
